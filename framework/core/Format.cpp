#include "framework/core/Format.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <locale.h>
#include <type_traits>

namespace fw {

namespace {

locale_t CLocale() {
    // Made once, on the first call, and never freed; every conversion and parse in this file uses
    // it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// Switches the calling thread to the C locale for the lifetime of the object.
class CLocaleScope {
public:
    // uselocale returns the thread's previous setting, which the destructor puts back, so nested
    // scopes unwind in order.
    CLocaleScope() : m_old(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(m_old); }

private:
    locale_t m_old;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool OnlyBlanks(const char* p) {
    while (*p && IsBlank(*p))
        ++p;
    return *p == '\0';
}

// Whether the text of a floating-point conversion is a minus sign before digits that are all zero
// (the exponent aside). The sign comes first, after any padding blanks.
bool ShowsNegativeZero(const std::string& text, char conversion) {
    // Example: "  -0.00" has its minus at 2 and mantissa "0.00", so it counts as negative zero;
    // "-0.001" holds a 1 and keeps its sign.
    const size_t minus = text.find_first_not_of(' ');
    if (minus == std::string::npos || text[minus] != '-')
        return false;
    const bool hex = conversion == 'a' || conversion == 'A';
    // The exponent is cut off at e or E, or at p or P for hex, because its digits need not be
    // zero: "-0.0e+00" leaves "0.0". In "-0x0p+0" the x is not in the digit list, so that text
    // counts as zero too.
    const size_t end = text.find_first_of(hex ? "pP" : "eE", minus);
    const std::string mantissa = text.substr(minus + 1, end == std::string::npos ? end : end - minus - 1);
    // Infinity and not-a-number hold letters of the hex digits, so they keep their sign.
    return mantissa.find('0') != std::string::npos &&
           mantissa.find_first_of("123456789abcdefABCDEF") == std::string::npos;
}

// One conversion of a format with its width and precision arguments already taken.
template <class T> std::string Conversion(const std::string& spec, const int* stars, int starCount, T value) {
    // Any width and precision stars are passed ahead of the value, in the order they appeared, as
    // printf expects.
    switch (starCount) {
    case 0:
        return Format(spec.c_str(), value);
    case 1:
        return Format(spec.c_str(), stars[0], value);
    default:
        return Format(spec.c_str(), stars[0], stars[1], value);
    }
}

enum class Length { kNone, kChar, kShort, kLong, kLongLong, kMax, kSize, kPtrDiff, kLongDouble };

struct LengthModifier {
    const char* text;
    Length length;
};
// Longest first, so "hh" and "ll" are not taken for "h" and "l".
constexpr LengthModifier kLengthModifiers[] = {
    {"hh", Length::kChar}, {"ll", Length::kLongLong}, {"h", Length::kShort},
    {"l", Length::kLong},  {"q", Length::kLongLong},  {"j", Length::kMax},
    {"z", Length::kSize},  {"t", Length::kPtrDiff},   {"L", Length::kLongDouble}};

// An integer conversion: the argument taken as the length modifier and the signedness say.
template <bool Signed>
std::string IntegerConversion(const std::string& spec, const int* stars, int starCount, Length length,
                              va_list* args) {
    using std::make_signed_t, std::make_unsigned_t;
    // type only carries a type; the value is read as that type's signed or unsigned form, so %zu
    // reads a size_t and %zd its signed counterpart.
    auto take = [&](auto type) {
        using T = decltype(type);
        using As = std::conditional_t<Signed, make_signed_t<T>, make_unsigned_t<T>>;
        return Conversion(spec, stars, starCount, va_arg(*args, As));
    };
    switch (length) {
    case Length::kLong:
        return take(0L);
    case Length::kLongLong:
        return take(0LL);
    case Length::kMax:
        return take(intmax_t{0});
    case Length::kSize:
        return take(size_t{0});
    case Length::kPtrDiff:
        return take(ptrdiff_t{0});
    default:
        // A char or a short arrives as an int.
        return take(0);
    }
}

} // namespace

// Each directive's flags, width and precision text are kept in spec, so the piece handed to Format
// is the directive exactly as written.
std::string FormatShown(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        int stars[2] = {0, 0};
        int starCount = 0;
        // A star is read only at the start of the width and right after the point. Each one takes
        // an int argument ahead of the value, two at most.
        if (*p == '*') {
            stars[starCount++] = va_arg(args, int);
            ++p;
        }
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                stars[starCount++] = va_arg(args, int);
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        // The first modifier in the table that matches wins.
        Length length = Length::kNone;
        for (const LengthModifier& m : kLengthModifiers)
            if (std::strncmp(p, m.text, std::strlen(m.text)) == 0) {
                length = m.length;
                p += std::strlen(m.text);
                break;
            }
        // A format that ends inside a directive leaves conversion as the terminator. p then stays
        // on it, so the loop ends, and the default case copies the partial spec.
        const char conversion = *p;
        if (conversion)
            ++p;
        const std::string spec(start, p);
        switch (conversion) {
        case 'd':
        case 'i':
            out += IntegerConversion<true>(spec, stars, starCount, length, &args);
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            out += IntegerConversion<false>(spec, stars, starCount, length, &args);
            break;
        case 'c':
            if (length == Length::kLong)
                out += Conversion(spec, stars, starCount, va_arg(args, wint_t));
            else
                out += Conversion(spec, stars, starCount, va_arg(args, int));
            break;
        case 's':
            if (length == Length::kLong)
                out += Conversion(spec, stars, starCount, va_arg(args, const wchar_t*));
            else
                out += Conversion(spec, stars, starCount, va_arg(args, const char*));
            break;
        case 'p':
            out += Conversion(spec, stars, starCount, va_arg(args, void*));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == Length::kLongDouble) {
                const long double value = va_arg(args, long double);
                std::string text = Conversion(spec, stars, starCount, value);
                // The zero is formatted with the same spec, so width and precision are kept:
                // "%6.2f" of -0.001 gives "  0.00" instead of " -0.00".
                out += ShowsNegativeZero(text, conversion) ? Conversion(spec, stars, starCount, 0.0L) : text;
            } else {
                const double value = va_arg(args, double);
                std::string text = Conversion(spec, stars, starCount, value);
                out += ShowsNegativeZero(text, conversion) ? Conversion(spec, stars, starCount, 0.0) : text;
            }
            break;
        case 'n':
            // Nothing is written through a pointer; the count has no use in a shown text.
            (void)va_arg(args, void*);
            break;
        // An unknown letter takes no argument, and its directive appears as written.
        default:
            out += spec;
        }
    }
    va_end(args);
    return out;
}

std::string Format(const char* format, ...) {
    CLocaleScope scope;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[256];
    // Most results fit the stack buffer. vsnprintf returns the full length even when it cuts the
    // text, so a second pass over the copied list writes into a string of exactly that length plus
    // the terminator, which is then dropped.
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    // A format error gives an empty string.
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

// Example: (2.5, 0, 3) formats "2.500" and trims zeros past the fewest, giving "2.5". For 2.0 the
// zeros trim to "2.", then the point goes too, giving "2". A negative fewest counts as zero.
std::string FormatDecimals(double value, int fewest, int most) {
    std::string text = FormatShown("%.*f", most, value);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        size_t end = text.size();
        while (end > point + 1 + size_t(std::max(fewest, 0)) && text[end - 1] == '0')
            --end;
        if (end == point + 1)
            --end; // no point without decimals after it
        text.resize(end);
    }
    return text;
}

double ToDouble(std::string_view text, bool* whole) {
    std::string s(text);
    char* end = nullptr;
    double v = strtod_l(s.c_str(), &end, CLocale());
    // whole is true when some number was read and only blanks follow it; strtod itself skips
    // leading blanks.
    if (whole)
        *whole = end != s.c_str() && OnlyBlanks(end);
    return v;
}

int ToInt(std::string_view text, bool* whole) {
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    long v = strtol_l(s.c_str(), &end, 10, CLocale());
    // A value outside int's range counts as not whole and is clamped: "3000000000" gives INT_MAX
    // with whole false.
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
