#pragma once
#include "section1_rows.h"
#include "section1_uses.h"
#include "storing/section_store.h"

#include "platform/form.h"
#include "startup/session.h"

#include <optional>

namespace sections {

// The section 1 screen of form N-1 in one of its uses. It remembers the
// record it opened on and stores only while its area still stands there.
class Section1Screen : public platform::Form {
public:
    // `report_name`: the name of whose report it shows, which its name box
    // shows and its sheets hand back to the section 1 screen they reopen.
    Section1Screen(startup::Session& s, const Section1Use& use, std::string report_name);

    startup::Session& edition() { return *session_; }
    const Section1Use& use() const { return *use_; }
    const std::string& report_name() const { return report_name_; }
    bool stores() const { return use_->store_area != 0; }
    // Stores the shown section 1 under the key it opened on, inside the
    // press, and tells its notice (with the emergency exit's texts where the
    // use has its own).
    bool store(platform::Press& press, bool emergency = false);
    // What was typed committed into the working record, before the press
    // that stores it opens (a put-back would take the typed bytes with it).
    // A commit that fails throws, the record still holding what was typed.
    void commit_typed();
    bool still_bound() const;

private:
    storing::StoreUse use_for(bool emergency) const;

    startup::Session* session_;
    const Section1Use* use_;
    std::string report_name_;
    storing::StoreUse store_use_;
    std::optional<storing::BoundRecord> bound_;
};

// What the screen's keys and buttons do; a button's handler is given its
// caption, the name of its press.
void escape(Section1Screen& w);
void next_sheet(Section1Screen& w, const std::string& caption);
void emergency_exit(Section1Screen& w, const std::string& caption);
// Opens a sheet of the screen's report in its chain, which names the
// report as the screen does.
void open_in_chain(Section1Screen& w, const std::string& window);
// Sets a sum's total to the sum of its parts as their boxes show them.
void recompute_sum(Section1Screen& w, const RowSum& sum);

// A new screen of the use, after its opening step; for the registry. It
// names the report as the chain handed to it does, else by naim0 (naim0_1
// where the use says so) as it stands.
Section1Screen* open_section1_screen(startup::Session& s, const Section1Use& u);

// The section 1 screens of every use, by their window names.
void register_section1_screens(startup::Session& s);

}  // namespace sections
