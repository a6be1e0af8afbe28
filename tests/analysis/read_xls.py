#!/usr/bin/python3
# Reads a workbook back with xlrd and prints what the tests compare: the
# code page, then per sheet its name and row count, then every cell as
# sheet|row|column|type|value (types: text, number, date).
import sys
import xlrd

book = xlrd.open_workbook(sys.argv[1])
print("encoding|" + book.encoding)
kinds = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "date"}
for s in book.sheets():
    print("sheet|%s|%d" % (s.name, s.nrows))
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                continue
            value = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                y, m, d = xlrd.xldate_as_tuple(value, book.datemode)[:3]
                value = "%02d.%02d.%04d" % (d, m, y)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                value = repr(value)
            print("%s|%d|%d|%s|%s" % (s.name, r, c, kinds.get(cell.ctype, str(cell.ctype)), value))
