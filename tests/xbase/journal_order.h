#pragma once
// What the log of a press's file operations says of its change's journal:
// how often the journal was synced, and every change of one of the press's
// own files (a creation, a write, a cut or a removal of it, a rename or a
// link onto its name) made while no journal entry written before it was
// synced, which is what a power cut would leave half done. Index files
// aside: they are derived.
#include "file_faults.h"

#include "xbase/journal.h"

#include <string>
#include <vector>

struct JournalOrder {
    int syncs = 0;
    std::vector<std::string> unguarded;  // the operations and their files
};

inline JournalOrder journal_order(const std::vector<FileFaults::Op>& log, const fs::path& journal) {
    using xbase::FileOp;
    auto own = [&journal](const fs::path& p) {
        return !p.empty() && p != journal && p.extension() != ".idx" && !xbase::change_file_name(p.filename().string());
    };
    JournalOrder out;
    bool written = false, synced = false;
    for (const FileFaults::Op& op : log) {
        if (op.path == journal) {
            if (op.op == FileOp::write) written = true, synced = false;
            if (op.op == FileOp::sync) ++out.syncs, synced = written;
            continue;
        }
        bool changes_own = false;
        switch (op.op) {
            case FileOp::create:
            case FileOp::write:
            case FileOp::truncate:
            case FileOp::remove: changes_own = own(op.path); break;
            case FileOp::rename:
            case FileOp::link: changes_own = own(op.to); break;
            default: break;
        }
        if (changes_own && !synced) out.unguarded.push_back(std::to_string(int(op.op)) + " " + op.path.string());
    }
    return out;
}
