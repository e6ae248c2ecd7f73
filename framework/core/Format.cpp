#include "framework/core/Format.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace fw {

namespace {

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the object.
class CLocaleScope {
public:
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }

private:
    locale_t m_old;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool OnlyBlanks(const char* p) {
    while (*p && IsBlank(*p))
        ++p;
    return *p == '\0';
}

} // namespace

std::string Format(const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(copy);
        return out;
    }
    if (size_t(n) < sizeof small) {
        out.assign(small, size_t(n));
    } else {
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, copy);
        out.resize(size_t(n));
    }
    va_end(copy);
    return out;
}

std::string FormatDecimals(double value, int fewest, int most) {
    std::string text = Format("%.*f", most, value);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        size_t end = text.size();
        while (end > point + 1 + size_t(std::max(fewest, 0)) && text[end - 1] == '0')
            --end;
        if (end == point + 1)
            --end; // no point without decimals after it
        text.resize(end);
    }
    // A value that rounds to zero shows no sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

double ToDouble(std::string_view text, bool* whole) {
    std::string s(text);
    char* end = nullptr;
    double v = strtod_l(s.c_str(), &end, CLocale());
    if (whole)
        *whole = end != s.c_str() && OnlyBlanks(end);
    return v;
}

int ToInt(std::string_view text, bool* whole) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    long v = strtol_l(s.c_str(), &end, 10, CLocale());
    bool ok = end != s.c_str() && OnlyBlanks(end) && errno != ERANGE && v >= INT_MIN && v <= INT_MAX;
    if (whole)
        *whole = ok;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return int(v);
}

} // namespace fw
