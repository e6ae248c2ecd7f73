#pragma once

#include <chrono>
#include <string>

// A moment in local time as strftime writes it, with English day and month names whatever the
// process locale is: the time stamps of the calibration comments and the wizard's date line.
std::string LocalTimeText(std::chrono::system_clock::time_point when, const char* format);
