#pragma once
// What the log of a press's file operations says of its change's journal:
// how often the journal was synced, and every change of one of the press's
// own files (a creation, a write, a cut or a removal of it, a rename or a
// link onto its name) made while no journal entry written before it was
// synced, which is what a power cut would leave half done; and every
// removal of an old file, or rename over one that a link keeps, made before
// the link's folder was synced after it, which a power cut could turn into
// a lost old file. Index files aside: they are derived.
#include "file_faults.h"

#include "xbase/journal.h"

#include <map>
#include <string>
#include <vector>

struct JournalOrder {
    int syncs = 0;
    std::vector<std::string> unguarded;  // the operations and their files
    std::vector<std::string> unkept;     // the same
};

inline JournalOrder journal_order(const std::vector<FileFaults::Op>& log, const fs::path& journal) {
    using xbase::FileOp;
    auto own = [&journal](const fs::path& p) {
        return !p.empty() && p != journal && p.extension() != ".idx" && !xbase::change_file_name(p.filename().string());
    };
    JournalOrder out;
    bool written = false, synced = false;
    std::map<fs::path, bool> linked;  // the old files kept since the journal's sync: their folder synced since
    for (const FileFaults::Op& op : log) {
        if (op.path == journal) {
            if (op.op == FileOp::write) written = true, synced = false;
            if (op.op == FileOp::sync) ++out.syncs, synced = written, linked.clear();
            continue;
        }
        if (op.op == FileOp::link) linked[op.path] = false;
        if (op.op == FileOp::sync_folder)
            for (auto& [file, kept] : linked) kept = kept || file.parent_path() == op.path;
        const auto link = linked.find(op.op == FileOp::rename ? op.to : op.path);
        const bool keeps = (op.op == FileOp::rename && link != linked.end()) || (op.op == FileOp::remove && own(op.path));
        if (keeps && (link == linked.end() || !link->second))
            out.unkept.push_back(std::to_string(int(op.op)) + " " + op.path.string());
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
