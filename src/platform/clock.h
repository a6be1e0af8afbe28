#pragma once
#include "xbase/date.h"

namespace platform {

struct DateTime {
    xbase::Date date;
    int hour = 0, minute = 0, second = 0;
};

// Where the run takes the system date and time from; tests set it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
    xbase::Date today() const { return now().date; }
};

class SystemClock : public Clock {
public:
    DateTime now() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(DateTime t) : t_(t) {}
    DateTime now() const override { return t_; }
    void set(DateTime t) { t_ = t; }

private:
    DateTime t_;
};

}  // namespace platform
