#pragma once
#include "session.h"

#include "xbase/change.h"

#include <string>
#include <vector>

namespace platform {

// A press that writes more than one table, or a table and a file: one
// change over everything it writes, named as the user sees the press (the
// button's caption, or the legend line of its key), which the next start
// names if the program was killed in the middle; and the boxes that tell
// its outcome, shown only once the change has happened.
//
//     Press press(s, caption);
//     ... its writes, press.tell(box) ...
//     press.commit();  // the change ends, then the boxes show in order
//
// Left without its commit (an exception, a refusal) the change is put back
// and the boxes go unshown. A press opened while another is open is part of
// it: its name is not used, its commit does nothing, and what it tells the
// open one shows after its own commit. A routine that must run inside a
// press takes it as a parameter.
class Press {
public:
    Press(Session& s, std::string name);
    ~Press();
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;

    void tell(MessageBox box);
    // Every box told from now on begins with this line (a press that stands
    // for one of several things its outer press does).
    void first_line(std::string line) { first_line_ = std::move(line); }
    void commit();
    // The files that are not tables which it writes or removes.
    xbase::Change& change() { return change_; }

private:
    Session& s_;
    Press* outer_;
    xbase::Change change_;
    std::vector<MessageBox> told_;
    std::string first_line_;
};

}  // namespace platform
