/*
 * Formats a time as local time with strftime conversions through the classic C locale, so day and
 * month names come out in English. A time that localtime_r cannot convert gives an empty string.
 */
#include "views/EnglishDate.h"

#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>

std::string EnglishDate(const char* format, int64_t secondsSinceEpoch) {
    const std::time_t t = std::time_t(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::put_time(&local, format);
    return out.str();
}

std::string EnglishDateNow(const char* format) {
    return EnglishDate(format, int64_t(std::time(nullptr)));
}
