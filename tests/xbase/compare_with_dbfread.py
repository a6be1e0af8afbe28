#!/usr/bin/python3
"""Compares what tools/dbf_dump prints of a DBF table with what Debian's
python3-dbfread reads from it. Run with Debian's own python3.

    compare_with_dbfread.py DUMP TABLE [ENCODING]

Exit status 0 and one line when both agree; 1 and the first difference."""
import csv
import datetime
import decimal
import io
import subprocess
import sys

import dbfread


def fail(text):
    print(text)
    sys.exit(1)


def open_table(path, encoding):
    table = dbfread.DBF(path, load=False, ignore_missing_memofile=True,
                        char_decode_errors="replace", encoding=encoding)
    # An unmarked table is read as cp1251, as the engine reads it.
    if encoding is None and table.header.language_driver == 0:
        table = dbfread.DBF(path, load=False, ignore_missing_memofile=True,
                            char_decode_errors="replace", encoding="cp1251")
    return table


def dumped(dump, path, encoding):
    command = [dump, path] if encoding is None else [dump, "--encoding", encoding, path]
    run = subprocess.run(command, capture_output=True, timeout=30)
    if run.returncode != 0:
        fail(f"dbf_dump exited {run.returncode}: "
                         f"{run.stderr.decode(errors='replace').strip()[:200]}")
    text = run.stdout.replace(b"\x00", b" ").decode("utf-8", errors="replace")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    return rows[0], rows[1:]


def agrees(kind, ours, theirs):
    if kind == "C":
        return ours == ("" if theirs is None else str(theirs)).rstrip(" \x00")
    if kind in "NF":
        if theirs is None:
            return ours.strip() == ""
        try:
            a, b = decimal.Decimal(ours), decimal.Decimal(str(theirs))
        except decimal.InvalidOperation:
            return False
        return abs(a - b) <= decimal.Decimal("1e-9") * max(1, abs(b))
    if kind == "D":
        return ours == (theirs.isoformat() if isinstance(theirs, datetime.date) else "")
    if kind == "L":
        return ours == {True: "T", False: "F", None: ""}[theirs]
    return True  # other types are shown raw and not compared


def main():
    dump, path = sys.argv[1], sys.argv[2]
    encoding = sys.argv[3] if len(sys.argv) > 3 else None
    table = open_table(path, encoding)
    names = [f.name for f in table.fields]
    head, body = dumped(dump, path, encoding)
    if head != ["_deleted"] + names:
        fail(f"field names differ: {head[1:6]} against {names[:5]}")
    live, deleted = list(table), list(table.deleted)
    ours = {"": [r for r in body if r[0] == ""], "*": [r for r in body if r[0] == "*"]}
    if len(ours[""]) != len(live) or len(ours["*"]) != len(deleted):
        fail(f"record counts differ: {len(ours[''])} and {len(ours['*'])} deleted "
                         f"against {len(live)} and {len(deleted)}")
    for flag, records in (("", live), ("*", deleted)):
        for n, (row, record) in enumerate(zip(ours[flag], records), start=1):
            for column, field in enumerate(table.fields, start=1):
                if names.count(field.name) > 1:
                    continue  # dbfread keeps one of two fields of one name
                if not agrees(field.type, row[column], record[field.name]):
                    fail(f"record {n}{' (deleted)' if flag else ''}, field {field.name} "
                                     f"({field.type}): {row[column]!r} against {record[field.name]!r}")
    print(f"agree: {len(live)} records, {len(deleted)} deleted, {len(names)} fields")


if __name__ == "__main__":
    main()
