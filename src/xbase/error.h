#pragma once
#include <stdexcept>
#include <string>

namespace xbase {

// Every engine failure: a bad file, a value that does not fit, a lock held
// elsewhere. The text names the file (and field or record) it is about.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace xbase
