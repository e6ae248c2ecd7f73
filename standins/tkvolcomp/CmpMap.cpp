/*
 * Reads, writes and edits a .cmp compensation map. Parse walks the 15 header lines and then the
 * value lines through LineReader, which consumes one line per read and quotes that line's number
 * in errors. The count of value lines must be 18N, or 23N for a non-flex map with D, before
 * anything is sized. Text writes the fields back in the same order. Array and At turn a map index
 * and position into one element of x, y, z, d or the flex arrays, where block b holds positions
 * b*N to b*N+N-1. SetIncrements, SetMachineType and Merge all work through that layout, and At
 * returns null when an array is shorter than it.
 */
#include "standins/tkvolcomp/CmpMap.h"

#include "framework/core/Format.h"
#include "standins/volcompcommon/TextLines.h"

#include <algorithm>
#include <cmath>

namespace {

// These three types carry the D arrays; SetIncrements and SetMachineType size D for them even when
// it is empty.
bool IsDeflectionType(int32_t type) {
    return type == 129 || type == 130 || type == 144;
}

// Reads the lines of a file one after the other, with the line number for the error text.
class LineReader {
public:
    LineReader(const std::vector<std::string>& lines, std::string& error) : m_lines(lines), m_error(error) {}

    // m_next counts the lines consumed, so after a read it is the 1-based number of the line just
    // read, which Fail quotes.
    size_t Number() const { return m_next; }
    // Not bounds-checked: Parse first makes sure the file holds the 15 header lines and exactly
    // the value lines the count allows.
    const std::string& Next() { return m_lines[m_next++]; }

    bool Fail(const std::string& why) {
        m_error = fw::Format("line %zu: %s", m_next, why.c_str());
        return false;
    }
    bool Int(int32_t& out) {
        bool whole = false;
        out = fw::ToInt(Next(), &whole);
        // whole || Fail(...) yields true, or the false from Fail with the error set.
        return whole || Fail("a whole number was expected");
    }
    bool Real(double& out) { return Number(Next(), out) || Fail("a number was expected"); }
    // "v" or, with count 3, "v1,v2,v3".
    bool Values(double* out, size_t count) {
        std::vector<std::string> fields = TextLines::Fields(Next(), ',');
        if (fields.size() != count)
            return Fail(fw::Format("%zu comma-separated numbers were expected", count));
        for (size_t i = 0; i < count; ++i)
            if (!Number(fields[i], out[i]))
                return Fail("a number was expected");
        return true;
    }
    // "0" for most maps, "0,a,b" for the flex map.
    bool FlexLine(bool flex, double* pair) {
        std::vector<std::string> fields = TextLines::Fields(Next(), ',');
        bool whole = false;
        // The first field must be the whole number 0. A flex map has two more numbers that go into
        // pair, e.g. "0,12.5,300" gives {12.5, 300}.
        if (fields.size() != (flex ? 3u : 1u) || fw::ToInt(fields[0], &whole) != 0 || !whole)
            return Fail(flex ? "\"0,y1,y2\" was expected" : "\"0\" was expected");
        for (size_t i = 1; i < fields.size(); ++i)
            if (!Number(fields[i], pair[i - 1]))
                return Fail("a number was expected");
        return true;
    }

private:
    // A finite number and nothing else: "nan" or "inf" would later stand for a position or an index.
    static bool Number(const std::string& text, double& out) {
        bool whole = false;
        out = fw::ToDouble(text, &whole);
        return whole && std::isfinite(out);
    }

    const std::vector<std::string>& m_lines;
    std::string& m_error;
    size_t m_next = 0;
};

void AppendLine(std::string& out, const std::string& line) {
    out += line;
    out += "\r\n";
}

} // namespace

bool CmpMap::Parse(const std::string& text, std::string& error) {
    const std::vector<std::string> lines = TextLines::Lines(text);
    LineReader in(lines, error);
    if (lines.size() < 15) {
        // The reported line is the first missing one, one past the last line the file holds.
        error = fw::Format("line %zu: the file ends inside the header", lines.size() + 1);
        return false;
    }
    CmpMap m;
    if (!in.Int(m.machineType) || !in.Int(m.increments) || !in.Int(m.rotaryIncrements))
        return false;
    for (double& v : m.start)
        if (!in.Real(v))
            return false;
    for (double& v : m.increment)
        if (!in.Real(v))
            return false;
    // The serial line is taken as it stands, without any check.
    m.serialNo = in.Next();
    const bool flex = m.machineType == kFlexType;
    if (!in.FlexLine(flex, m.flexStartY) || !in.FlexLine(flex, m.flexStartX) || !in.Int(m.closing))
        return false;

    // N is checked against the lines the file holds before anything is sized by it.
    const size_t rest = lines.size() - 15;
    // A negative count becomes 0 here but still fails the increments >= 0 test below.
    const size_t n = m.increments < 0 ? 0 : size_t(m.increments);
    // n is bounded by rest / 18 before the products are formed. E.g. N = 4 needs 72 value lines,
    // or 92 for a non-flex map with D.
    const bool fits = m.increments >= 0 && n <= rest / 18 && (rest == 18 * n || (!flex && rest == 23 * n));
    if (!fits) {
        error = fw::Format("line 2: %d increments do not match the %zu lines of values", m.increments, rest);
        return false;
    }
    const size_t n6 = 6 * n;
    m.x.resize(n6);
    m.y.resize(n6);
    m.z.resize(n6);
    if (flex) {
        m.x1.resize(n6);
        m.x2.resize(n6);
        m.y1.resize(n6);
        m.y2.resize(n6);
    }
    // All 6N X lines come first, then the Y lines, then Z; a flex line carries X1 and X2 (or Y1
    // and Y2) beside the main value at the same index.
    for (size_t i = 0; i < n6; ++i) {
        double v[3];
        if (!in.Values(v, flex ? 3 : 1))
            return false;
        m.x[i] = v[0];
        if (flex) {
            m.x1[i] = v[1];
            m.x2[i] = v[2];
        }
    }
    for (size_t i = 0; i < n6; ++i) {
        double v[3];
        if (!in.Values(v, flex ? 3 : 1))
            return false;
        m.y[i] = v[0];
        if (flex) {
            m.y1[i] = v[1];
            m.y2[i] = v[2];
        }
    }
    for (size_t i = 0; i < n6; ++i)
        if (!in.Real(m.z[i]))
            return false;
    // D is read only for the 23N layout; with N = 0 both layouts match and D stays empty.
    if (rest == 23 * n && n > 0) {
        m.d.resize(5 * n);
        for (double& v : m.d)
            if (!in.Real(v))
                return false;
    }
    *this = std::move(m);
    return true;
}

std::string CmpMap::Text() const {
    std::string out;
    // Start and the X, Y and Z increments use four decimals, the W increment six and values
    // twelve, so bytes round-trip for files already written in these widths.
    AppendLine(out, fw::Format("%i", machineType));
    AppendLine(out, fw::Format("%i", increments));
    AppendLine(out, fw::Format("%i", rotaryIncrements));
    for (double v : start)
        AppendLine(out, fw::Format("%.4f", v));
    for (int i = 0; i < 3; ++i)
        AppendLine(out, fw::Format("%.4f", increment[i]));
    AppendLine(out, fw::Format("%.6f", increment[3]));
    AppendLine(out, serialNo);
    const bool flex = machineType == kFlexType;
    AppendLine(out, flex ? fw::Format("0,%.6f,%.6f", flexStartY[0], flexStartY[1]) : "0");
    AppendLine(out, flex ? fw::Format("0,%.6f,%.6f", flexStartX[0], flexStartX[1]) : "0");
    AppendLine(out, fw::Format("%i", closing));
    // The flex arrays are written only when they match X in size; otherwise each line carries the
    // main value alone.
    const bool withFlexArrays = flex && x1.size() == x.size() && x2.size() == x.size();
    for (size_t i = 0; i < x.size(); ++i)
        AppendLine(out, withFlexArrays ? fw::Format("%.12f,%.12f,%.12f", x[i], x1[i], x2[i])
                                       : fw::Format("%.12f", x[i]));
    const bool withFlexY = flex && y1.size() == y.size() && y2.size() == y.size();
    for (size_t i = 0; i < y.size(); ++i)
        AppendLine(out, withFlexY ? fw::Format("%.12f,%.12f,%.12f", y[i], y1[i], y2[i])
                                  : fw::Format("%.12f", y[i]));
    for (double v : z)
        AppendLine(out, fw::Format("%.12f", v));
    // D is never written for a flex map, just as Parse never reads D for one.
    if (!flex)
        for (double v : d)
            AppendLine(out, fw::Format("%.12f", v));
    return out;
}

// Index 0..17 maps to x, y or z with block index % 6, 18..22 to the five D blocks, and 23..46 to
// x1, x2, y1 and y2 in runs of six. E.g. 37 gives y1, block 2.
const std::vector<double>* CmpMap::Array(int index, int& block) const {
    if (index < 0 || index >= kLineCount)
        return nullptr;
    if (index < 18) {
        block = index % 6;
        return index < 6 ? &x : index < 12 ? &y : &z;
    }
    if (index < 23) {
        block = index - 18;
        return &d;
    }
    const std::vector<double>* flexArrays[] = {&x1, &x2, &y1, &y2};
    block = (index - 23) % 6;
    return flexArrays[(index - 23) / 6];
}

std::vector<double>* CmpMap::Array(int index, int& block) {
    // The non-const overload calls the const one and casts the result back, which holds because
    // this object is non-const.
    return const_cast<std::vector<double>*>(static_cast<const CmpMap*>(this)->Array(index, block));
}

const double* CmpMap::At(int index, int position) const {
    int block = 0;
    const std::vector<double>* array = Array(index, block);
    // The position is checked against increments, then the slot against the array's real size, so
    // an empty D or flex array gives null.
    if (!array || position < 0 || position >= increments)
        return nullptr;
    const size_t i = size_t(block) * size_t(increments) + size_t(position);
    return i < array->size() ? &(*array)[i] : nullptr;
}

double* CmpMap::At(int index, int position) {
    return const_cast<double*>(static_cast<const CmpMap*>(this)->At(index, position));
}

bool CmpMap::HasLine(int index) const {
    // A line exists when its position 0 is addressable, so no line exists while N is 0.
    return At(index, 0) != nullptr;
}

// Values are copied into the new stride only when the array held exactly blocks * oldN values;
// otherwise the result is all zeros. E.g. 6 blocks going from N = 3 to 2 keep positions 0 and 1 of
// each block.
void CmpMap::Resize(std::vector<double>& array, int blocks, int32_t oldN, int32_t newN) {
    std::vector<double> resized(size_t(blocks) * size_t(newN), 0.0);
    if (array.size() == size_t(blocks) * size_t(oldN))
        for (int b = 0; b < blocks; ++b)
            for (int32_t j = 0; j < std::min(oldN, newN); ++j)
                resized[size_t(b) * size_t(newN) + size_t(j)] = array[size_t(b) * size_t(oldN) + size_t(j)];
    array = std::move(resized);
}

void CmpMap::SetIncrements(int32_t n) {
    if (n < 0)
        n = 0;
    for (std::vector<double>* a : {&x, &y, &z})
        Resize(*a, 6, increments, n);
    // D is kept in step when it already holds values or the type carries D.
    if (!d.empty() || IsDeflectionType(machineType))
        Resize(d, 5, increments, n);
    if (machineType == kFlexType)
        for (std::vector<double>* a : {&x1, &x2, &y1, &y2})
            Resize(*a, 6, increments, n);
    increments = n;
}

void CmpMap::SetMachineType(int32_t type) {
    machineType = type;
    // A negative N counts as 0. Arrays that already have their size (6N for the flex arrays, 5N
    // for D) keep their values.
    const size_t n = size_t(std::max(increments, 0));
    if (type == kFlexType) {
        d.clear();
        for (std::vector<double>* a : {&x1, &x2, &y1, &y2})
            if (a->size() != 6 * n)
                a->assign(6 * n, 0.0);
        return;
    }
    x1.clear();
    x2.clear();
    y1.clear();
    y2.clear();
    if (IsDeflectionType(type) && d.size() != 5 * n)
        d.assign(5 * n, 0.0);
}

bool CmpMap::Merge(int index, const CmpMap& correction, std::string& error) {
    // Only the X, Y and Z lines can be merged.
    if (index < 0 || index >= 18) {
        error = fw::Format("The map index %d is outside 0 to 17.", index);
        return false;
    }
    // axis selects the start and increment used; type is the block, 0 linear, 1 and 2
    // straightness, 3 to 5 angular.
    const int axis = index / 6;
    const int type = index % 6;
    if (increments < 1 || !HasLine(index)) {
        error = "No map is loaded that the correction could be merged into.";
        return false;
    }
    const int32_t n = correction.increments;
    if (n < 2 || !correction.HasLine(index)) {
        error = "The correction map holds fewer than two values on that line.";
        return false;
    }
    const double c0 = correction.start[axis];
    const double ci = correction.increment[axis];
    if (ci == 0.0 || increment[axis] == 0.0) {
        error = "The correction map or the map has no increment along the axis.";
        return false;
    }
    const double qFirst = c0;
    const double qLast = c0 + (n - 1) * ci;
    const double low = std::min(qFirst, qLast), high = std::max(qFirst, qLast);
    // A relative tolerance, so a map position on the correction's first or last point still counts
    // as inside after rounding.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(ci));

    // before keeps the original line so that the straightness step can compare the end-to-end
    // slopes.
    std::vector<double> before(static_cast<size_t>(increments));
    std::vector<double> after(before.size());
    for (int32_t k = 0; k < increments; ++k)
        before[k] = after[k] = *At(index, k);
    for (int32_t k = 0; k < increments; ++k) {
        const double p = start[axis] + k * increment[axis];
        if (p < low - tolerance || p > high + tolerance)
            continue;
        // t is the fractional position along the correction. j is the lower sample, kept within
        // 0..n-2 so that j + 1 exists, and f is the weight between the two. E.g. c0 = 0, ci = 10
        // and p = 25 give t = 2.5, j = 2 and f = 0.5.
        const double t = (p - c0) / ci;
        // Clamped while still a double: far outside the line, t does not fit an integer.
        const int32_t j = std::isnan(t) ? 0 : int32_t(std::clamp(std::floor(t), 0.0, double(n - 2)));
        const double f = t - j;
        const double v0 = *correction.At(index, j), v1 = *correction.At(index, j + 1);
        const double value = v0 + f * (v1 - v0);
        // Angular types take the interpolated value; types 0 to 2 add it to the existing one.
        after[k] = type >= 3 ? value : before[k] + value;
    }
    // For straightness, the slope change is removed as a ramp from 0 at k = 0. E.g. N = 3,
    // increment 10, before 0,0,0 and after 0,1,2 give slopes 0 and 0.1, and the line ends as
    // 0,0,0.
    if ((type == 1 || type == 2) && increments >= 2) {
        const double span = (increments - 1) * increment[axis];
        const double slopeBefore = (before.back() - before.front()) / span;
        const double slopeAfter = (after.back() - after.front()) / span;
        for (int32_t k = 0; k < increments; ++k)
            after[k] -= (slopeAfter - slopeBefore) * k * increment[axis];
    }
    // The line is written back only after every value has been computed from the unchanged before
    // values.
    for (int32_t k = 0; k < increments; ++k)
        *At(index, k) = after[k];
    return true;
}
