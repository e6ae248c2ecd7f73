/*
 * Formats a moment as local time with strftime under the C locale, so day and month names ignore
 * the process locale.
 */
#include "runs/LocalTimeText.h"

#include <ctime>
#include <locale.h>

std::string LocalTimeText(std::chrono::system_clock::time_point when, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char text[128] = {};
    // Without a C locale the returned text stays empty.
    if (c) {
        strftime_l(text, sizeof text, format, &local, c);
        freelocale(c);
    }
    return text;
}
