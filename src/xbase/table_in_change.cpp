// The change's side of a table: what its commits hold in memory until the
// change's next write point, the entries that put it back, the held bytes
// written, and the file read again after a put-back.
#include "table.h"

#include "change.h"
#include "error.h"
#include "journal.h"

#include <algorithm>

namespace xbase {

std::uint32_t Table::committed_count() const {
    return pending_ && pending_->appended ? pending_->first - 1 : header_.record_count;
}

void Table::hold(Change& c) {
    try {
        c.require_open(path_);
    } catch (...) {
        discard();  // nothing of it is left to be written later
        throw;
    }
    const Pending p = std::move(*pending_);
    pending_.reset();
    c.join(*this);
    if (p.appended) held_.header = true;
    else if (p.record <= file_count_) held_.keep(p.record, covered_ ? std::string_view() : std::string_view(p.old_bytes));
    move_index_entries(p);
}

void Table::Held::keep(std::uint32_t record, std::string_view bytes) {
    if (record >= seen.size()) seen.resize(std::size_t(record) + 1);
    if (seen[record]) return;
    seen[record] = true;
    if (bytes.empty()) return records.emplace_back(record, 0), void();  // a new file covers it
    if (old.empty() || old.back().size() + bytes.size() > block) old.emplace_back().reserve(block);
    records.emplace_back(record, (old.size() - 1) * block + old.back().size());
    old.back() += bytes;
}

// A new file of the whole table, written beside it: the change renames it
// at its next write point, and its file entry covers every record.
void Table::hold_new_file(Change& c) {
    c.join(*this);
    if (staged_) {
        remove_quietly(file_.path());  // an earlier new file, never renamed
    } else {
        replaced_ = std::move(file_);
        replaces_ = path_;
    }
    staged_ = covered_ = true;
    held_ = {};
}

// The last record taken back: the header is written and the file cut.
void Table::hold_cut(Change& c, std::uint32_t record, std::string_view old_bytes) {
    c.join(*this);
    if (record <= file_count_) held_.keep(record, covered_ ? std::string_view() : old_bytes);
    held_.header = held_.cut = true;
}

// The entries that put back what the next writes change: the new file's,
// or the old bytes of each run of records and the old end of the file.
std::optional<JournalEntry> Table::entries_for_write_point(Change& c, JournalWriter& journal) {
    std::optional<JournalEntry> renamed;
    if (staged_) {
        renamed = c.entry_for(path_, replaces_, file_);
        journal.add(*renamed);
    }
    std::sort(held_.records.begin(), held_.records.end());
    if (covered_) return renamed;
    const std::uint32_t count = committed_count(), common = std::min(count, file_count_);
    const std::size_t length = header_.record_length;
    // Neighbouring records in one entry of a bounded size.
    constexpr std::size_t entry_bound = 1 << 20;
    std::string& run = write_scratch_;
    for (auto it = held_.records.begin(); it != held_.records.end() && it->first <= common;) {
        const std::uint32_t first = it->first;
        run.assign(held_.old_bytes(it->second, length));
        for (std::uint32_t last = first; ++it != held_.records.end() && it->first == last + 1 && it->first <= common &&
                                         run.size() + length <= entry_bound;
             ++last)
            run.append(held_.old_bytes(it->second, length));
        journal.add_bytes(path_, offset_of(first), run);
    }
    run.clear();
    run.shrink_to_fit();
    if (!held_.header) return renamed;
    JournalEntry e{.kind = JournalEntry::Kind::end,
                   .path = path_,
                   .offset = offset_of(common + 1),
                   .length = file_size_,
                   .header = std::string(file_header_.begin(), file_header_.end())};
    const std::uint64_t written_to = count > file_count_ ? offset_of(count + 1) + 1 : e.offset + 1;
    const std::uint64_t to = held_.cut ? file_size_ : std::min(written_to, file_size_);
    if (e.offset < to) {
        e.bytes.resize(std::size_t(to - e.offset));
        file_.read_at(e.offset, e.bytes.data(), e.bytes.size());
    }
    journal.add(e);
    return renamed;
}

// The held bytes go to the file as the commits outside a change would have
// written them; the new file is renamed first. `renamed` is its entry.
void Table::write_held(Change& c, const JournalEntry* renamed) {
    if (staged_) {
        c.rename_staged(file_, *renamed);
        replaced_.close();
        staged_ = false;
        replaces_.clear();
    }
    const std::uint32_t count = committed_count(), common = std::min(count, file_count_);
    const std::size_t length = header_.record_length;
    bool wrote = false;
    // Neighbouring records in one write, the mapped ones apart from those
    // appended since the open; the current record as it was committed.
    const auto& held = held_.records;
    for (auto it = held.begin(); it != held.end() && it->first <= common;) {
        const std::uint32_t first = it->first;
        std::uint32_t last = first;
        for (++it; it != held.end() && it->first == last + 1 && it->first <= common && last != mapped_count_; ++it) ++last;
        const std::size_t bytes = std::size_t(last - first + 1) * length;
        if (pending_ && !pending_->appended && pending_->record >= first && pending_->record <= last) {
            write_scratch_.assign(record_bytes(first), bytes);
            write_scratch_.replace(std::size_t(pending_->record - first) * length, length, pending_->old_bytes);
            write(offset_of(first), write_scratch_.data(), write_scratch_.size());
        } else {
            write(offset_of(first), record_bytes(first), bytes);
        }
        wrote = true;
    }
    if (count > file_count_) {
        write_scratch_.assign(record_bytes(file_count_ + 1), std::size_t(count - file_count_) * header_.record_length);
        write_scratch_ += end_of_file;
        write(offset_of(file_count_ + 1), write_scratch_.data(), write_scratch_.size());
        tail_.assign(1, end_of_file);
    }
    if (held_.header) {
        if (held_.cut) {
            const std::uint64_t end = offset_of(count + 1);
            if (count <= file_count_) write(end, &end_of_file, 1);
            file_.truncate(end + 1);
            file_size_ = end + 1;
            tail_.assign(1, end_of_file);
        }
        write_header_as_held(count);
        wrote = true;
    }
    file_count_ = count;
    held_ = {};
    if (wrote) c.written(path_);
}

// After a put-back: the file as the disk holds it, its orders rebuilt, and a
// new contents id, so that a window bound to a record refuses.
void Table::reload() {
    drop_mapping();
    file_.close();
    replaced_.close();
    pending_.reset();
    held_ = {};
    staged_ = covered_ = false;
    replaces_.clear();
    added_.clear();
    contents_id_ = next_contents_id();
    try {
        const auto found = find_ignoring_case(path_);
        if (!found) throw Error(error_text("НЕТ ТАКОЙ ТАБЛИЦЫ"));
        file_ = File::open(*found, !read_only_, lock_);
        path_ = *found;
        header_ = read_header(file_, path_.string());
    } catch (...) {
        // No file to read (a table the change made): an empty table that
        // cannot be written.
        header_.record_count = 0;
        for (Index& i : indexes_) build(i);
        at_end();
        throw;
    }
    load_records();
    file_size_ = file_.size();
    file_count_ = header_.record_count;
    std::copy_n(header_.raw.begin(), file_header_.size(), file_header_.begin());
    tail_.clear();
    if (!read_only_) read_tail();
    touched_ = false;
    rebuild_names();
    for (Index& i : indexes_) {
        i.expression = KeyExpression::parse(i.expression.text(), header_.fields, collation_weights(page_), path_.string());
        build(i);
        i.dirty = true;
    }
    go_top();
}

void Table::leave_change() {
    change_ = nullptr;
    held_ = {};
    covered_ = false;
    if (pending_) pending_->in_change = false;
}

}  // namespace xbase
