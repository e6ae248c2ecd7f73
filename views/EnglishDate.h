#pragma once

#include <cstdint>
#include <string>

// A moment in local time written with strftime conversions in English, whatever language the
// desktop speaks: the report and the graph headers date their pages this way.
std::string EnglishDate(const char* format, int64_t secondsSinceEpoch);
// The same for now.
std::string EnglishDateNow(const char* format);
