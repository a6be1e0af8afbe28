#pragma once
// What every benchmark times with, and how a fund benchmark gives up: by
// throwing, so that main can remove its temporary installation first.
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string>

namespace timing {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The time this thread has run, for the ratios of a machine that others
// share: a run that waits for the processor counts only what it ran.
inline double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

[[noreturn]] inline void die(const std::string& what) { throw std::runtime_error(what); }

}  // namespace timing
