#pragma once
// What every benchmark times with, and how a fund benchmark gives up: by
// throwing, so that main can remove its temporary installation first.
#include <chrono>
#include <stdexcept>
#include <string>

namespace timing {

using Clock = std::chrono::steady_clock;

inline double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

[[noreturn]] inline void die(const std::string& what) { throw std::runtime_error(what); }

}  // namespace timing
