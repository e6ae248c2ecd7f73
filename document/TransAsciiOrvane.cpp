/*
 * Translates between the program's calibration template and ZIR text files, and writes a
 * document's runs for a spreadsheet. The import reads the whole file into m_text and walks it line
 * by line through ReadLine: first the fixed-order header, then sections found by keyword, the
 * status table, and each axis's start positions and step lines. Each axis is checked against
 * CTemplateRanges as soon as its values are in. Any failure is thrown as an xTranslator and ends
 * up as m_errorText. ImportState holds the axes and the line of each of their values for one
 * import only, so that a refused value names its line. The export visits every run of the
 * template's axes that has outward steps and writes tab-separated text or CSV; the document
 * commands copy a document into a fresh translator, or a translator's result into a document.
 */
#include "document/TransAsciiOrvane.h"

#include "document/MeasurementOrder.h"
#include "document/OrvaneDoc.h"
#include "framework/core/AppContext.h"
#include "framework/core/FileAssociation.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kImporting = CTransAsciiOrvane::kImporting;
const char* const kExporting = CTransAsciiOrvane::kExporting;
// A ZIR file of eight runs on every axis is a few hundred kilobytes.
constexpr uint64_t kMaxImportBytes = uint64_t(16) << 20;

// The import's failures. They never leave the translator: ImportAsciiData turns them into its
// error text.
class xTranslator : public std::runtime_error {
public:
    // The detail is the place (empty, or as kPlace words it) followed by the text of the id.
    xTranslator(const std::string& operation, const std::string& fileName, unsigned detailId,
                const std::string& place)
        : std::runtime_error(Message(operation, fileName, place + fw::LoadString(detailId))) {}
    // Used where the detail is already worded: a reader's or writer's error, or a range refusal
    // with its place.
    xTranslator(const std::string& operation, const std::string& fileName, const std::string& detail)
        : std::runtime_error(Message(operation, fileName, detail)) {}

    // "Error: <operation>\n\n<file>", and "\n\n<detail>" when there is one.
    static std::string Message(const std::string& operation, const std::string& fileName,
                               const std::string& detail) {
        // Static, so that the catch handlers and the export can word a failure the same way
        // without throwing.
        std::string text = fw::LoadString(ids::kStrError) + ": " + operation + "\n\n" + fileName;
        if (!detail.empty())
            text += "\n\n" + detail;
        return text;
    }
};

// The file ended where more was to come: the end is its place.
class xEOF : public xTranslator {
public:
    // An xEOF carries no place: its detail is the string-table text alone.
    xEOF(const std::string& op, const std::string& file) : xTranslator(op, file, ids::kStrFileNoData, "") {}
};

class xWrongFileFmt : public xTranslator {
public:
    xWrongFileFmt(const std::string& op, const std::string& file, const std::string& place)
        : xTranslator(op, file, ids::kStrWrongFileFormat, place) {}
};

class xNoParamFound : public xTranslator {
public:
    xNoParamFound(const std::string& op, const std::string& file, const std::string& place)
        : xTranslator(op, file, ids::kStrNoParameterFound, place) {}
};

class xCorruptDataFile : public xTranslator {
public:
    xCorruptDataFile(const std::string& op, const std::string& file, const std::string& place)
        : xTranslator(op, file, ids::kStrCorruptDataFile, place) {}
};

class xCmmTypeNotSupported : public xTranslator {
public:
    xCmmTypeNotSupported(const std::string& op, const std::string& file, const std::string& place)
        : xTranslator(op, file, ids::kStrCmmTypeNotSupported, place) {}
};

// The header lines of a ZIR file, each on the next line, in this order.
enum HeaderField {
    H_VERSION,
    H_CMM_NUMBER,
    H_DATE,
    H_STYLE,
    H_RUN_TYPE,
    H_ACCELERATION,
    H_VELOCITY,
    H_ROTARY_TABLE,
    H_PRIMARY_AXIS,
    H_DEFLECTION_AXIS,
    // The negative limit of axis a (0 X, 1 Y, 2 Z) is at H_NEG_LIMIT + 2a and its positive limit
    // one after, giving six lines from 10 to 15.
    H_NEG_LIMIT,                   // X, Y, Z: negative then positive limit
    // The enum values run H_START_POS 16, H_STOP_POS 19, H_INCREMENT 22 and H_EXPANSION 25.
    H_START_POS = H_NEG_LIMIT + 6, // X, Y, Z
    H_STOP_POS = H_START_POS + 3,
    H_INCREMENT = H_STOP_POS + 3,
    H_EXPANSION = H_INCREMENT + 3, // X, Y, Z, W
    // H_COUNT is 29: the number of header lines and the size of kHeaderKeywords.
    H_COUNT = H_EXPANSION + 4
};

// Each keyword is looked for as a substring of its own line, in this order, so text before a
// keyword on its line is allowed.
const char* const kHeaderKeywords[H_COUNT] = {
    "Version:",
    "CMM Number:",
    "Date:",
    "Style (129 = Vertical,130 = Horizontal,136 = xRTM,144 = Vertical Moving Table):",
    "Run Type (0 = Step,1 = KVern):",
    "Acceleration:",
    "Velocity:",
    "Rotary Table:",
    "Primary Axis:",
    "Axis of deflection (4=None):",
    "X Negative Limit:",
    "X Positive Limit:",
    "Y Negative Limit:",
    "Y Positive Limit:",
    "Z Negative Limit:",
    "Z Positive Limit:",
    "X Start Position:",
    "Y Start Position:",
    "Z Start Position:",
    "X Stop Position:",
    "Y Stop Position:",
    "Z Stop Position:",
    "X Increment size:",
    "Y Increment size:",
    "Z Increment size:",
    "X Expansion Coefficient:",
    "Y Expansion Coefficient:",
    "Z Expansion Coefficient:",
    "W Expansion Coefficient:",
};

constexpr int kStyleVertical = 129;
constexpr int kStyleHorizontal = 130;
constexpr int kStyleMovingTable = 144;
// The "Axis of deflection" value that its keyword's own legend gives for none.
constexpr int kNoDeflection = 4;
constexpr int kRunTypeKVern = 1;
// The tolerance in mm set on every imported axis's nominal limits, since the header carries none.
constexpr double kLimitTolerance = 10.0;
// The header carries no sample count or stability, so every imported axis is given these values.
constexpr uint32_t kSamplesPerStep = 5;
constexpr double kStabilityLinear = 0.1;
constexpr double kStabilityAngle = 3.0;
// Offset 39: roll of the Y axis along X, the Y roll bar length.
constexpr int kRollBarOffset = 39;

// AX_D is the deflection line, a fourth axis. The indices match the numbers of the file's raw-data
// sections ("0 = X,1 = Y,2 = Z,3 = D").
enum { AX_X, AX_Y, AX_Z, AX_D, AX_COUNT };

// The coordinates of a start position line, as its fields are named.
const char* const kStartPositionFields[3] = {"start position X", "start position Y", "start position Z"};

const char* const kBlanks = " \t\r\n\v\f";

// An empty or all-blank string gives an empty string.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

// A keyword as the name of its field in a message: without blanks around it and its colon.
std::string FieldName(const char* keyword) {
    std::string name = Trim(keyword);
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    return name;
}

// Splits at runs of blanks, so leading, trailing or doubled blanks produce no empty words.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> words;
    size_t pos = s.find_first_not_of(kBlanks);
    while (pos != std::string::npos) {
        const size_t end = s.find_first_of(kBlanks, pos);
        words.push_back(s.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        pos = end == std::string::npos ? end : s.find_first_not_of(kBlanks, end);
    }
    return words;
}

// The tab-separated fields of a value; fewer than `count` fields is a format error (false).
bool TabFields(const std::string& value, size_t count, std::vector<std::string>& fields) {
    fields.clear();
    size_t start = 0;
    // Splits at the first count-1 tabs only, and the last field keeps everything after them. With
    // count 3, "1\t2\t3\t4" gives "1", "2" and "3\t4"; the last of these then fails as a number.
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t tab = value.find('\t', start);
        if (tab == std::string::npos)
            return false;
        fields.push_back(value.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(value.substr(start));
    return true;
}

// An offset in whole mm (truncated); false when it comes out negative or beyond what the record
// holds, which only a corrupt file gives.
bool ToOffset(double mm, uint32_t& offset) {
    // Truncation goes toward zero: 12.9 becomes 12, and -0.4 becomes -0, which passes the test and
    // is stored as 0. The negated comparison also refuses NaN.
    const double whole = std::trunc(mm);
    if (!(whole >= 0.0 && whole <= double(std::numeric_limits<uint32_t>::max())))
        return false;
    offset = uint32_t(whole);
    return true;
}

std::string Text(unsigned id) {
    return fw::LoadString(id);
}

// A text of the string table with its values filled in.
template <class... Values> std::string TextOf(unsigned id, Values... values) {
    return fw::Format(fw::LoadString(id).c_str(), values...);
}

} // namespace

struct CTransAsciiOrvane::ImportState {
    std::array<CAxisData, AX_COUNT> axes;
    // Per axis and data type, the value read from the status table; a nonzero value marks that
    // kind as measured.
    int status[AX_COUNT][kNoOfDataTypes] = {};
    COpticalOffsetData offsets;
    // Where an axis's values stand in the file, so that a value it cannot hold is named with its
    // line: the header line of each field, the header axis whose limits and increment an axis has
    // (the deflection line its flexing axis's, or none), the line of each start position.
    int headerLine[H_COUNT] = {};
    // The deflection line has no header axis (-1) until ReadDeflectionLine gives it its flexing
    // axis; with -1, PlaceOf names no header line for it.
    int headerAxis[AX_COUNT] = {AX_X, AX_Y, AX_Z, -1};
    // A line number of 0 means the start position was not yet read, and PlaceOf then gives no
    // place for it.
    int startLine[AX_COUNT][kNoOfDataTypes] = {};

    // An axis counts as measured if any of its six status values is nonzero; only then are its
    // step lines read.
    bool Measured(int axis) const {
        for (int v : status[axis])
            if (v != 0)
                return true;
        return false;
    }
};

CTransAsciiOrvane::CTransAsciiOrvane() = default;
CTransAsciiOrvane::~CTransAsciiOrvane() = default;

// --- Text primitives ---

std::string CTransAsciiOrvane::ReadLine() {
    // Reading past the end throws xEOF, so any search or read that runs off the text ends the
    // import. m_position skips the '\n', so a last line without one is returned once and the next
    // call throws. m_lineNo then holds the line just returned, counting from 1.
    if (m_position >= m_text.size())
        throw xEOF(m_operation, m_fileName);
    size_t end = m_text.find('\n', m_position);
    if (end == std::string::npos)
        end = m_text.size();
    std::string line = m_text.substr(m_position, end - m_position);
    m_position = end + 1;
    ++m_lineNo;
    // Files written on either system: a line may end in CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string CTransAsciiOrvane::Place(const std::string& field, int line) const {
    // A line of 0 stands for the line just read.
    return TextOf(ids::kStrZirPlace, line ? line : m_lineNo, field.c_str());
}

// Maps a refused value back to the line it came from. Limits and the increment go to the header
// line of the axis's header axis, so the deflection line borrows its flexing axis's lines: the X
// negative limit is field 10 and the Y positive limit is 10 + 2 + 1 = 13. A start position goes to
// its recorded line. Any other field, and a W coordinate, gets no place, and the message then
// begins with the refusal itself.
std::string CTransAsciiOrvane::PlaceOf(const CTemplateRanges::Outside& outside, int axis) const {
    using R = CTemplateRanges;
    const ImportState& state = *m_import;
    const int header = state.headerAxis[axis];
    int field = -1;
    if (header >= 0 && (outside.range == &R::kNegativeLimit || outside.range == &R::kActualNegativeLimit))
        field = H_NEG_LIMIT + 2 * header;
    else if (header >= 0 &&
             (outside.range == &R::kPositiveLimit || outside.range == &R::kActualPositiveLimit))
        field = H_NEG_LIMIT + 2 * header + 1;
    else if (header >= 0 && outside.range == &R::kIncrement)
        field = H_INCREMENT + header;
    if (field >= 0 && state.headerLine[field] > 0)
        return Place(FieldName(kHeaderKeywords[field]), state.headerLine[field]);
    if (outside.range == &R::kStartPosition && outside.type >= 0 && outside.type < kNoOfDataTypes &&
        outside.coordinate >= 0 && outside.coordinate < 3 && state.startLine[axis][outside.type] > 0)
        return Place(kStartPositionFields[outside.coordinate], state.startLine[axis][outside.type]);
    return {};
}

// Always throws, so nothing after a call to Refuse runs.
void CTransAsciiOrvane::Refuse(const CTemplateRanges::Outside& outside, int axis) const {
    const std::string& name = m_import->axes[size_t(axis)].GetAxisName();
    throw xTranslator(m_operation, m_fileName,
                      PlaceOf(outside, axis) +
                          TextOf(ids::kStrZirOutsideRange,
                                 outside.Describe(name.empty() ? std::string("axis") : name).c_str()));
}

// Called several times for the same axis as more of its values arrive. Each call runs the whole
// AxisValueOutside list again, so the first failure in that list's order is the one reported.
void CTransAsciiOrvane::CheckRanges(int axis) const {
    if (const std::optional<CTemplateRanges::Outside> outside =
            CTemplateRanges::AxisValueOutside(m_import->axes[size_t(axis)]))
        Refuse(*outside, axis);
}

double CTransAsciiOrvane::Number(const std::string& text, const std::string& field, int line) const {
    bool whole = false;
    const double value = fw::ToDouble(text, &whole);
    if (!whole || !std::isfinite(value))
        throw xTranslator(m_operation, m_fileName,
                          Place(field, line) + TextOf(ids::kStrZirNotANumber, Trim(text).c_str()));
    return value;
}

int CTransAsciiOrvane::Whole(const std::string& text, const std::string& field, int line) const {
    bool whole = false;
    const int value = fw::ToInt(text, &whole);
    if (!whole)
        throw xTranslator(m_operation, m_fileName,
                          Place(field, line) + TextOf(ids::kStrZirNotAWholeNumber, Trim(text).c_str()));
    return value;
}

// The value is whatever follows the keyword on its line, trimmed: "Velocity: 50" gives "50". A
// line without the keyword is a wrong format, and a keyword with nothing after it is a missing
// parameter.
std::string CTransAsciiOrvane::ExtractParameter(const char* keyword) {
    const std::string line = ReadLine();
    const size_t at = line.find(keyword);
    if (at == std::string::npos)
        throw xWrongFileFmt(m_operation, m_fileName, Place(FieldName(keyword)));
    std::string value = Trim(line.substr(at + std::strlen(keyword)));
    if (value.empty())
        throw xNoParamFound(m_operation, m_fileName, Place(FieldName(keyword)));
    return value;
}

bool CTransAsciiOrvane::FindSection(const char* keyword) {
    // Skips lines until one contains the keyword; without one, ReadLine's xEOF ends the import.
    // Skipped lines are never seen again, so sections must be asked for in the order the file
    // holds them. The function returns true whenever it returns.
    while (ReadLine().find(keyword) == std::string::npos) {
    }
    return true;
}

void CTransAsciiOrvane::ExtractXYZ(const char* keyword, double values[3]) {
    std::vector<std::string> fields;
    // The value needs at least three tab-separated fields; each is parsed as a number and named
    // "<field> X", "Y" or "Z" in a message.
    if (!TabFields(ExtractParameter(keyword), 3, fields))
        throw xWrongFileFmt(m_operation, m_fileName, Place(FieldName(keyword)));
    static const char* const kComponents[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i)
        values[i] = Number(fields[size_t(i)], FieldName(keyword) + " " + kComponents[i]);
}

void CTransAsciiOrvane::ExtractStatus(const char* keyword, int values[6]) {
    std::vector<std::string> fields;
    if (!TabFields(ExtractParameter(keyword), 6, fields))
        throw xWrongFileFmt(m_operation, m_fileName, Place(FieldName(keyword) + " status"));
    // The six fields follow the data types' order, from linear to yaw.
    static const char* const kKinds[6] = {"Li", "Hs", "Vs", "Ro", "Pi", "Ya"};
    for (int i = 0; i < 6; ++i)
        values[i] = Whole(fields[size_t(i)], FieldName(keyword) + " " + kKinds[i] + " status");
}

CCmmPos CTransAsciiOrvane::ExtractStartPos() {
    const std::string line = ReadLine();
    double xyz[3];
    const char* const markers[3] = {"X =", "Y =", "Z ="};
    size_t at[4];
    size_t from = 0;
    // Each marker is searched for after the previous one, so the three must appear in X, Y, Z
    // order.
    for (int i = 0; i < 3; ++i) {
        at[i] = line.find(markers[i], from);
        if (at[i] == std::string::npos)
            throw xWrongFileFmt(m_operation, m_fileName, Place(kStartPositionFields[i]));
        from = at[i] + std::strlen(markers[i]);
    }
    at[3] = line.size();
    // Each number is the text between the end of its marker and the start of the next marker, or
    // the end of the line: "X = 10.5 Y = -3 Z = 200" gives 10.5, -3 and 200.
    for (int i = 0; i < 3; ++i) {
        const size_t begin = at[i] + std::strlen(markers[i]);
        xyz[i] = Number(line.substr(begin, at[i + 1] - begin), kStartPositionFields[i]);
    }
    return CCmmPos(xyz[0], xyz[1], xyz[2]);
}

void CTransAsciiOrvane::ExtractEnvData() {
    // The temperatures of the old runs are not taken over; the line must still be one.
    const std::string line = ReadLine();
    size_t from = 0;
    for (const char* field : {"Start Temp.", "End Temp.", "CMM Temp."}) {
        const std::string marker = std::string(field) + " =";
        const size_t at = line.find(marker, from);
        if (at == std::string::npos)
            throw xWrongFileFmt(m_operation, m_fileName, Place(field));
        from = at + marker.size();
    }
}

int CTransAsciiOrvane::ExtractStandardDeflection(double coefficients[5]) {
    static const char* const kKeys[kNoOfDataTypes] = {"DATA_LINEAR", "DATA_STR_HOR", "DATA_STR_VER",
                                                      "DATA_ROLL",   "DATA_PITCH",   "DATA_YAW"};
    // The first word names the data type and five numbers follow: "DATA_PITCH 1 2 3 4 5" gives
    // type 4 with coefficients 1 to 5.
    const std::vector<std::string> words = Words(ReadLine());
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        if (words.empty() || words[0] != kKeys[type])
            continue;
        const auto field = [&](size_t i) { return fw::Format("%s coefficient %zu", kKeys[type], i); };
        // The place names the first missing coefficient: with three words, coefficient 3 is
        // missing.
        if (words.size() < 6)
            throw xWrongFileFmt(m_operation, m_fileName, Place(field(words.size())));
        for (size_t i = 1; i <= 5; ++i)
            coefficients[i - 1] = Number(words[i], field(i));
        return type;
    }
    throw xWrongFileFmt(m_operation, m_fileName, Place("standard deflection data type"));
}

int64_t CTransAsciiOrvane::StringToTime(const std::string& text, int64_t fallback) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Expects the ctime layout of weekday, month, day, hh:mm:ss and year, with the year taken from
    // the first four characters of the last word. Fewer than five words, an unknown month or a
    // clock without two colons gives the fallback.
    const std::vector<std::string> words = Words(text);
    if (words.size() < 5)
        return fallback;
    int month = -1;
    for (int m = 0; m < 12; ++m)
        if (words[1] == kMonths[m])
            month = m;
    // hours:minutes:seconds
    const std::string& clock = words[3];
    const size_t c1 = clock.find(':');
    const size_t c2 = c1 == std::string::npos ? c1 : clock.find(':', c1 + 1);
    if (month < 0 || c2 == std::string::npos)
        return fallback;
    std::tm tm{};
    tm.tm_mon = month;
    tm.tm_mday = fw::ToInt(words[2]);
    tm.tm_hour = fw::ToInt(clock.substr(0, c1));
    tm.tm_min = fw::ToInt(clock.substr(c1 + 1, c2 - c1 - 1));
    tm.tm_sec = fw::ToInt(clock.substr(c2 + 1));
    tm.tm_year = fw::ToInt(words.back().substr(0, 4)) - 1900;
    // With tm_isdst at -1, mktime decides daylight saving itself and reads the fields as local
    // time.
    tm.tm_isdst = -1;
    // Fields outside their ranges would be normalised by mktime; only a real date is taken.
    if (tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 ||
        tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 60)
        return fallback;
    const std::time_t t = std::mktime(&tm);
    return t == std::time_t(-1) ? fallback : int64_t(t);
}

// --- Import ---

bool CTransAsciiOrvane::ImportAsciiData(const std::string& path) {
    m_operation = kImporting;
    m_fileName = path;
    m_errorText.clear();
    // Each import starts from a fresh ImportState, which is dropped again at the end, so the same
    // translator can import more than once.
    m_import = std::make_unique<ImportState>();
    bool ok = false;
    try {
        // Through the one reader of whole files: a FIFO or a device is refused at once rather than
        // waited on, and a file far larger than any ZIR file before it is read.
        std::vector<uint8_t> bytes;
        std::string error;
        // The reader's error text becomes the detail of the failure; a file above 16 MiB is
        // refused by the reader itself.
        if (!fw::ReadFileBytes(path, bytes, &error, kMaxImportBytes))
            throw xTranslator(m_operation, m_fileName, error);
        m_text.assign(bytes.begin(), bytes.end());
        m_position = 0;
        m_lineNo = 0;
        Import();
        ok = true;
    } catch (const xTranslator& e) {
        m_errorText = e.what();
    } catch (const std::bad_alloc&) {
        m_errorText = xTranslator::Message(m_operation, m_fileName, fw::SystemErrorText(ENOMEM));
    } catch (const std::exception& e) {
        // Nothing else is expected from the reading; should it come, it is still only a failed import.
        m_errorText = xTranslator::Message(m_operation, m_fileName, e.what());
    }
    // The text and the import state are released whether the import succeeded or not.
    m_text.clear();
    m_text.shrink_to_fit();
    m_import.reset();
    // Only success is announced here; a failure is left in m_errorText for the caller to show with
    // ReportError.
    if (ok)
        fw::Context().prompt->Ask("ASCII Text File successfully imported.", "ASCII File Import",
                                  fw::MB_OK | fw::MB_ICONINFORMATION, 0);
    return ok;
}

// Follows the file's order: header, the BaseAngs section, standard deflections for a KVern run
// only, optics offsets, the status table, raw data of X, Y and Z, and then the deflection line
// when the header names one and the run is not KVern.
void CTransAsciiOrvane::Import() {
    std::array<CAxisData, AX_COUNT>& axes = m_import->axes;
    const unsigned names[3] = {ids::kStrXAxis, ids::kStrYAxis, ids::kStrZAxis};
    // Only X, Y and Z are set up here; the deflection line gets its type and axis of measurement
    // in ReadDeflectionLine.
    for (int a = AX_X; a <= AX_Z; ++a) {
        axes[a].SetAxisName(Text(names[a]));
        axes[a].SetAOM(enAxisOfMeasurement(a));
        axes[a].SetAxisType(AT_RIGID);
        axes[a].SetReqNoOfRuns(1);
    }
    m_template.Empty();
    m_template.SetGeneralInfo("", Text(ids::kStrImportedComments), "", "", "");
    m_calInfo.Empty();
    m_calInfo.SetMachineTemplate(Text(ids::kStrImportedTemplateName));
    m_calInfo.SetCalPersonel(Text(ids::kStrImportedPersonnel));
    m_calInfo.SetHumidity(50);

    int style = 0;
    int deflectionAxis = kNoDeflection;
    int runType = 0;
    ReadHeader(style, deflectionAxis, runType);

    FindSection("BaseAngs:");
    if (runType == kRunTypeKVern)
        ReadStandardDeflections();
    ReadOpticsOffsets();
    ReadStatus();

    for (int a = AX_X; a <= AX_Z; ++a) {
        ReadRawData(a, axes[a]);
        if (m_import->Measured(a))
            ReadMeasuredData(axes[a], axes[a].GetStartPos(DT_LINEAR));
    }
    if (deflectionAxis != kNoDeflection && runType != kRunTypeKVern)
        ReadDeflectionLine(deflectionAxis);

    const bool withD = deflectionAxis != kNoDeflection;
    for (int a = AX_X; a <= (withD ? AX_D : AX_Z); ++a) {
        CAxisData& axis = axes[a];
        // Run 0's required steps become the number of outward steps just read, and every data type
        // of run 0 goes into the error map.
        axis.SetRequiredSteps(0, uint32_t(axis.GetCount(0, RUN_OUTWARD)));
        for (int type = 0; type < kNoOfDataTypes; ++type)
            axis.SetUsageInEM(0, type, 1);
    }

    // The same ranges a template and a document hold to, now with the runs the axes hold.
    for (int a = AX_X; a <= (withD ? AX_D : AX_Z); ++a)
        CheckRanges(a);
    // The template is filled only after every axis has passed its checks.
    m_template.SetOpticalOffsetData(m_import->offsets);
    std::vector<CAxisData>& list = m_template.GetAxisList();
    // Axes enter the template in the order Y, X, Z, with the deflection line last.
    list.push_back(axes[AX_Y]);
    list.push_back(axes[AX_X]);
    list.push_back(axes[AX_Z]);
    if (withD)
        list.push_back(axes[AX_D]);
    // The measurement order is assigned once the axis list is complete.
    AssignDefaultMeasOrder(m_template);
}

void CTransAsciiOrvane::ReadHeader(int& style, int& deflectionAxis, int& runType) {
    std::string value[H_COUNT];
    int* const line = m_import->headerLine;
    // All 29 header lines are read first, each with its line number recorded, so a value parsed
    // later still names its own line.
    for (int i = 0; i < H_COUNT; ++i) {
        value[i] = ExtractParameter(kHeaderKeywords[i]);
        line[i] = m_lineNo;
    }
    const auto number = [&](int i) { return Number(value[i], FieldName(kHeaderKeywords[i]), line[i]); };
    const auto whole = [&](int i) { return Whole(value[i], FieldName(kHeaderKeywords[i]), line[i]); };

    // Any other version only warns, and the import goes on.
    if (value[H_VERSION] != "2.600000" && value[H_VERSION] != "2.800000")
        fw::Context().prompt->Ask(Text(ids::kStrUntestedZirVersion), "", fw::MB_OK | fw::MB_ICONEXCLAMATION,
                                  0);
    m_calInfo.SetCmmSerialNo(value[H_CMM_NUMBER]);
    // A date that does not parse keeps the calibration info's current date.
    m_calInfo.SetCalDate(StringToTime(value[H_DATE], m_calInfo.GetCalDate()));

    style = whole(H_STYLE);
    runType = whole(H_RUN_TYPE);
    deflectionAxis = whole(H_DEFLECTION_AXIS);
    const auto place = [&](int i) { return Place(FieldName(kHeaderKeywords[i]), line[i]); };
    const int acceleration = whole(H_ACCELERATION);
    const int velocity = whole(H_VELOCITY);
    // Percentages go into unsigned fields and on to the controller: a negative one is damage.
    for (const auto& [percent, field] : {std::pair{acceleration, H_ACCELERATION}, {velocity, H_VELOCITY}})
        if (percent < 0)
            throw xCorruptDataFile(m_operation, m_fileName, place(field));

    // The style and deflection axis choose the compensation model. A vertical machine takes model
    // 0 without deflection, and with deflection axis 1 it takes model 1 (standard deflection in
    // use) for KVern or 2 otherwise. A horizontal machine needs a deflection axis and takes 3. A
    // moving table must have none and takes 6. Any other style is refused.
    switch (style) {
    case kStyleVertical:
        if (deflectionAxis == kNoDeflection) {
            m_template.SetCompModels(0, 0);
        } else if (deflectionAxis == 1) {
            const bool kVern = runType == kRunTypeKVern;
            m_template.SetCompModels(kVern ? 1 : 2, 0);
            m_template.UseStdDeflection(kVern ? 1 : 0);
        } else {
            throw xCorruptDataFile(m_operation, m_fileName, place(H_DEFLECTION_AXIS));
        }
        break;
    case kStyleHorizontal:
        if (deflectionAxis == kNoDeflection)
            throw xCorruptDataFile(m_operation, m_fileName, place(H_DEFLECTION_AXIS));
        m_template.SetCompModels(3, 0);
        m_template.UseStdDeflection(0);
        break;
    case kStyleMovingTable:
        if (deflectionAxis != kNoDeflection)
            throw xCorruptDataFile(m_operation, m_fileName, place(H_DEFLECTION_AXIS));
        m_template.SetCompModels(6, 0);
        break;
    default:
        throw xCmmTypeNotSupported(m_operation, m_fileName, place(H_STYLE));
    }
    // Velocity fills CMM constant 0 and acceleration constant 1, the slots Check holds to VMAX and
    // MAX_ACCL.
    m_template.SetCmmConst(0, double(velocity));
    m_template.SetCmmConst(1, double(acceleration));

    std::array<CAxisData, AX_COUNT>& axes = m_import->axes;
    for (int a = AX_X; a <= AX_Z; ++a) {
        CAxisData& axis = axes[a];
        axis.SetPerAccel(uint32_t(acceleration));
        axis.SetPerVel(uint32_t(velocity));
        axis.SetNoOfSamplesPerStep(kSamplesPerStep);
        axis.SetStabilityLinear(kStabilityLinear);
        axis.SetStabilityAngle(kStabilityAngle);

        // For Y (a = 1), the limits come from header fields 12 and 13.
        const double negative = number(H_NEG_LIMIT + 2 * a);
        const double positive = number(H_NEG_LIMIT + 2 * a + 1);
        axis.SetNominalLimits(positive, negative, kLimitTolerance);
        axis.SetLimits(positive, negative);
        // A limit no CMM has would make the offsets below absurd: it is named on its own line.
        CheckRanges(a);

        const double start = number(H_START_POS + a);
        const double stop = number(H_STOP_POS + a);
        // The axis runs upward when start < stop. The start offset is then measured from the
        // negative limit and the stop offset back from the positive one; downward runs are
        // mirrored. Example: limits -100 and 900, start -50, stop 850 give offsets 50 and 50. A
        // start or stop beyond its limit gives a negative offset, and the file is refused as
        // corrupt.
        const bool upward = start < stop;
        uint32_t startOffset = 0;
        uint32_t stopOffset = 0;
        if (!ToOffset(upward ? start - negative : positive - start, startOffset))
            throw xCorruptDataFile(m_operation, m_fileName, place(H_START_POS + a));
        if (!ToOffset(upward ? positive - stop : stop - negative, stopOffset))
            throw xCorruptDataFile(m_operation, m_fileName, place(H_STOP_POS + a));
        axis.SetStartOffset(startOffset);
        axis.SetStopOffset(stopOffset);

        // No run can step along a line by 0: such an axis would be taken and never measured.
        const double increment = number(H_INCREMENT + a);
        // Zero gets its own message here. StepsOutside below then refuses any increment the axis
        // does not report as above 0.
        if (increment == 0.0)
            throw xTranslator(m_operation, m_fileName,
                              place(H_INCREMENT + a) +
                                  TextOf(ids::kStrZirZeroIncrement, value[H_INCREMENT + a].c_str()));
        axis.SetNominalIncrement(increment);
        axis.SetIncrementCorrection(0);
        CheckRanges(a);
        // Nor can a run count the steps of an increment far smaller than its travel.
        if (const std::optional<CTemplateRanges::Outside> outside = CTemplateRanges::StepsOutside(axis))
            Refuse(*outside, a);
    }
    // The loop covers X, Y, Z and the deflection line, so the W expansion coefficient goes to the
    // deflection line.
    for (int a = AX_X; a <= AX_D; ++a)
        axes[a].SetScaleExpCoeff(number(H_EXPANSION + a));
}

void CTransAsciiOrvane::ReadStandardDeflections() {
    FindSection("Standard Deflections:");
    CStdDeflection deflection;
    // Exactly five lines are read. Each names its own data type, so a type that appears twice
    // keeps the later coefficients, and a type not named keeps its defaults.
    for (int i = 0; i < 5; ++i) {
        double c[5];
        const int type = ExtractStandardDeflection(c);
        for (int n = 0; n < 5; ++n)
            deflection.SetParameter(type, n + 1, c[n]);
    }
    m_template.SetStdDeflection(deflection);
}

void CTransAsciiOrvane::ReadOpticsOffsets() {
    FindSection("Optics offsets file name:");
    const char* const sections[3] = {
        "Linear Optics Offsets (mm):", "Horizontal Straightness Optics Offsets (mm)",
        "Vertical Straightness Optics Offsets (mm):"};
    const char* const lines[AX_COUNT] = {"X Axis:", "Y Axis:", "Z Axis:", "D Axis:"};
    // Offsets are stored at type × 12 + axis × 3 + coordinate, 36 slots from 0 to 35: the Y axis's
    // horizontal straightness Z offset is 12 + 3 + 2 = 17.
    for (int type = 0; type < 3; ++type) {
        FindSection(sections[type]);
        // Each type's four axis lines follow the next line that holds "Direction".
        FindSection("Direction");
        for (int a = 0; a < AX_COUNT; ++a) {
            double xyz[3];
            ExtractXYZ(lines[a], xyz);
            for (int c = 0; c < 3; ++c)
                m_import->offsets.SetOffsetData(xyz[c], type * 12 + a * 3 + c);
        }
    }
    m_import->offsets.SetAdapterDescription("ZIR Import");
}

void CTransAsciiOrvane::ReadStatus() {
    FindSection("Roll arm calculation");
    FindSection("Order of errors to measure:");
    FindSection("Error Measurement Status");
    FindSection("Li");
    const char* const keys[AX_COUNT] = {"X", "Y", "Z", "D"};
    // One status row for each of X, Y, Z and D, in that order, after the row holding "Li".
    for (int a = 0; a < AX_COUNT; ++a)
        ExtractStatus(keys[a], m_import->status[a]);
    for (int a = AX_X; a <= AX_Z; ++a) {
        // The fourth value says how roll was taken: 1 from a second straightness line, 2 directly.
        const int roll = m_import->status[a][3];
        // Any roll value other than 1 or 2 leaves the axis's roll method as it was.
        if (roll == 1)
            m_import->axes[a].SetRollMethod(RM_FROM_STRAIGHTNESS);
        else if (roll == 2)
            m_import->axes[a].SetRollMethod(RM_DIRECT);
    }
}

void CTransAsciiOrvane::ReadRawData(int axisNo, CAxisData& axis) {
    // The section header holds the axis's number as the file writes it, 0 to 3.
    FindSection(fw::Format("Raw data for %i axis. (0 = X,1 = Y,2 = Z,3 = D)", axisNo).c_str());
    FindSection("CMM Start positions:");
    // Six start-position lines, one per data type, each with its line recorded for PlaceOf.
    for (int type = 0; type < kNoOfDataTypes; ++type) {
        axis.SetStartPos(type, ExtractStartPos());
        m_import->startLine[axisNo][type] = m_lineNo;
    }
    // The start positions are checked as soon as they are read, so a bad one names its own line.
    CheckRanges(axisNo);
    FindSection("Environment:");
    // One environment line per data type; each is only checked for its markers.
    for (int i = 0; i < kNoOfDataTypes; ++i)
        ExtractEnvData();
}

void CTransAsciiOrvane::ReadDeflectionLine(int deflectionAxis) {
    std::array<CAxisData, AX_COUNT>& axes = m_import->axes;
    CAxisData& d = axes[AX_D];
    // The deflection line's raw data is always read; when none of its kinds was measured, it keeps
    // what it has and its step lines are not read.
    ReadRawData(AX_D, d);
    if (!m_import->Measured(AX_D))
        return;
    if (deflectionAxis >= AX_X && deflectionAxis <= AX_Z) {
        // The deflection line runs along the flexing axis, with its travel and steps.
        CAxisData& flexing = axes[deflectionAxis];
        m_import->headerAxis[AX_D] = deflectionAxis;
        flexing.SetAxisType(AT_DEFLECTION);
        d.SetAxisType(AT_DEFLECTION_LINE);
        d.SetAOM(enAxisOfMeasurement(deflectionAxis));
        d.SetStartOffset(flexing.GetStartOffset());
        d.SetStopOffset(flexing.GetStopOffset());
        const double increment = flexing.GetNominalIncrement();
        // The deflection line's increment is negated when the flexing axis's ADS is negative: a
        // flexing increment of 20 becomes -20.
        d.SetNominalIncrement(flexing.GetADS() == ADS_NEGATIVE ? -increment : increment);
        double positive, negative, tolerance;
        flexing.GetNominalLimits(positive, negative, tolerance);
        d.SetNominalLimits(positive, negative, tolerance);
        // The Y roll bar: how far the deflection line lies from the Y axis line, across the bar.
        const CCmmPos dRoll = d.GetStartPos(DT_ROLL);
        const CCmmPos yRoll = axes[AX_Y].GetStartPos(DT_ROLL);
        // Along Y, the bar is the difference of the X coordinates of the two roll start positions;
        // along X or Z, it is the difference of their Y coordinates. It is stored in offset slot
        // 39.
        const double bar = deflectionAxis == AX_Y ? dRoll.x - yRoll.x : dRoll.y - yRoll.y;
        m_import->offsets.SetOffsetData(bar, kRollBarOffset);
    }
    d.SetIncrementCorrection(0);
    double positive, negative, tolerance;
    d.GetNominalLimits(positive, negative, tolerance);
    // The deflection line's actual limits become its nominal ones, as copied from the flexing axis
    // or as the axis already held them.
    d.SetLimits(positive, negative);
    ReadMeasuredData(d, d.GetStartPos(DT_LINEAR));
}

void CTransAsciiOrvane::ReadMeasuredData(CAxisData& axis, const CCmmPos& fixed) {
    FindSection("Linear");
    // The line after "Linear" is skipped without being read as a step.
    ReadLine();
    const enAxisOfMeasurement aom = axis.GetAOM();
    std::vector<CStepData> steps;
    for (;;) {
        // Steps come as pairs of lines, a nominal position and then six values. A blank or
        // all-blank nominal line ends the list, and the end of the text before one ends the import
        // with xEOF.
        const std::string nominalLine = ReadLine();
        if (Trim(nominalLine).empty())
            break;
        const double p = Number(nominalLine, "nominal position");
        const std::vector<std::string> words = Words(ReadLine());
        static const char* const kFields[6] = {
            "measured position", "horizontal straightness", "vertical straightness", "roll", "pitch", "yaw"};
        // The first field the line lacks.
        if (words.size() < 6)
            throw xWrongFileFmt(m_operation, m_fileName, Place(kFields[words.size()]));
        double v[6];
        for (int i = 0; i < 6; ++i)
            v[i] = Number(words[size_t(i)], kFields[i]);
        CStepData step;
        step.SetAOM(aom);
        // The nominal point takes p on the axis of measurement and the fixed start position's
        // coordinates on the others: for AOM_Y, p = 250 and fixed (10, 0, 300) give (10, 250,
        // 300).
        step.SetNominal(aom == AOM_X ? p : fixed.x, aom == AOM_Y ? p : fixed.y, aom == AOM_Z ? p : fixed.z);
        // The linear error is nominal minus measured: p = 250 and a measured 250.004 give -0.004.
        step.SetData(DT_LINEAR, p - v[0], 1);
        // v is indexed by data type, so words 1 to 5 go to the types from horizontal straightness
        // to yaw as read.
        for (int type = DT_HOR_STRAIGHTNESS; type <= DT_YAW; ++type)
            step.SetData(type, v[type], 1);
        steps.push_back(step);
    }
    // The file lists the outward run and then the return run, both in the order they were taken.
    const size_t outward = steps.size() / 2;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i < outward)
            axis.AddTail(0, steps[i], RUN_OUTWARD, DTB_ALL);
        else
            axis.AddHead(0, steps[i], RUN_RETURN, DTB_ALL);
    }
}

// --- Export ---

bool CTransAsciiOrvane::ExportAsciiData(const std::string& path) {
    m_operation = kExporting;
    m_fileName = path;
    m_errorText.clear();
    fw::Prompt& prompt = *fw::Context().prompt;
    struct stat st;
    // A missing file is fine. Any other stat failure is shown with the system's text, and the
    // export stops.
    if (stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            prompt.Ask(fw::SystemErrorText(errno), "", fw::MB_OK | fw::MB_ICONERROR, 0);
            return false;
        }
    } else if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        prompt.Ask(Text(ids::kStrExportFileReadOnly), "", fw::MB_OK | fw::MB_ICONEXCLAMATION, 0);
        return false;
    } else if (prompt.Ask(Text(ids::kStrExportFileExists), "", fw::MB_OKCANCEL | fw::MB_ICONQUESTION, 0) !=
               fw::IDOK) {
        return false;
    }
    return WriteAsciiData(path);
}

// Visits the template's axes in list order and every run of each that has outward steps; a run
// with only return steps is skipped. The return list is handed over reversed, which turns back the
// head insertion of the import.
void CTransAsciiOrvane::VisitRuns(const RunVisitor& visit) const {
    for (const CAxisData& axis : m_template.GetAxisList()) {
        for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run) {
            if (axis.IsEmpty(run, RUN_OUTWARD))
                continue;
            const CStepList& back = axis.GetSteps(run, RUN_RETURN);
            visit(axis, run, axis.GetSteps(run, RUN_OUTWARD),
                  ReturnSteps{std::make_reverse_iterator(back.end()),
                              std::make_reverse_iterator(back.begin())});
        }
    }
}

std::string CTransAsciiOrvane::AsciiText() const {
    std::string text;
    VisitRuns([&text](const CAxisData& axis, int run, const CStepList& outward, const ReturnSteps& back) {
        double positive, negative;
        axis.GetLimits(positive, negative);
        // The increment is written signed: negated when the axis's ADS is negative.
        const double increment = axis.GetADS() == ADS_NEGATIVE ? -axis.GetIncrement() : axis.GetIncrement();
        // Each run starts with one line giving the axis of measurement, axis type, 0-based run,
        // outward and return step counts, increment, positive and negative limits and expansion
        // coefficient. Fields are separated by tabs and lines end in CR LF.
        text +=
            fw::Format("%i\t%i\t%i\t%i\t%i\t%f\t%f\t%f\t%f\r\n", int(axis.GetAOM()), int(axis.GetAxisType()),
                       run, axis.GetCount(run, RUN_OUTWARD), axis.GetCount(run, RUN_RETURN), increment,
                       positive, negative, axis.GetScaleExpCoeff());
        // Each step's nominal X, Y and Z are written with six decimals, the first three data types
        // with seven and the last three with ten. A value not measured is written as the number it
        // holds.
        const auto lines = [&text](const auto& steps) {
            for (const CStepData& s : steps)
                text += fw::Format("%f\t%f\t%f\t%.7f\t%.7f\t%.7f\t%.10f\t%.10f\t%.10f\r\n", s.GetNominalX(),
                                   s.GetNominalY(), s.GetNominalZ(), s.GetData(0), s.GetData(1), s.GetData(2),
                                   s.GetData(3), s.GetData(4), s.GetData(5));
        };
        lines(outward);
        lines(back);
    });
    return text;
}

namespace {

// A CSV field: quoted, with its quotes doubled, when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
    // Example: X "main", 1 becomes "X ""main"", 1".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

// Runs are numbered from 1 here, while AsciiText numbers them from 0.
std::string CTransAsciiOrvane::CsvText() const {
    std::string text =
        "Axis,Axis Type,Run,Direction,Nominal X (mm),Nominal Y (mm),Nominal Z (mm),Linear (mm),"
        "Horizontal Straightness (mm),Vertical Straightness (mm),Roll (rad or mm),Pitch (rad),"
        "Yaw (rad)\r\n";
    VisitRuns([&text](const CAxisData& axis, int run, const CStepList& outward, const ReturnSteps& back) {
        const auto rows = [&](const char* direction, const auto& steps) {
            for (const CStepData& s : steps) {
                text += fw::Format("%s,%i,%i,%s,%f,%f,%f", CsvField(axis.GetAxisName()).c_str(),
                                   int(axis.GetAxisType()), run + 1, direction, s.GetNominalX(),
                                   s.GetNominalY(), s.GetNominalZ());
                // A kind not measured in the step stays an empty cell, not a number to plot.
                for (int type = 0; type < kNoOfDataTypes; ++type) {
                    const double value = s.GetData(type);
                    // Types below DT_ROLL get seven decimals and roll, pitch and yaw get ten, as
                    // in AsciiText.
                    text += value == kNoValue ? std::string(",")
                                              : fw::Format(type < DT_ROLL ? ",%.7f" : ",%.10f", value);
                }
                text += "\r\n";
            }
        };
        rows("Outward", outward);
        rows("Return", back);
    });
    return text;
}

bool CTransAsciiOrvane::WriteAsciiData(const std::string& path) {
    m_operation = kExporting;
    m_fileName = path;
    std::string error;
    // The writer's error text becomes the detail of m_errorText, which the caller shows with
    // ReportError.
    if (!fw::WriteFileAtomic(path, AsciiText(), &error)) {
        m_errorText = xTranslator::Message(m_operation, m_fileName, error);
        return false;
    }
    return true;
}

void CTransAsciiOrvane::ReportError() const {
    // Shows nothing when no error was recorded, so calling it after a success is harmless.
    if (!m_errorText.empty())
        fw::Context().prompt->Ask(m_errorText, "", fw::MB_OK | fw::MB_ICONERROR, 0);
}

// --- Document commands ---

bool CTransAsciiOrvane::ImportIntoDocument(COrvaneDoc& doc, const std::string& path) {
    // A fresh translator per import, so no earlier import's template or info carries over.
    CTransAsciiOrvane translator;
    if (!translator.ImportAsciiData(path)) {
        translator.ReportError();
        return false;
    }
    CCalInfo info = translator.GetCalInfo();
    doc.Initialize(translator.GetCalTemplate(), info, false);
    CFixCorrData fixCorr = doc.GetFixCorrData();
    // The imported document's fix-correction data gets the serial number "0000".
    fixCorr.SetSerialNo("0000");
    doc.SetFixCorrData(fixCorr);
    // The serial number names the file; one that holds a "/" ("12/345") or a ".." names it with
    // those characters made safe, so the import still gets its file and can be saved.
    info.SetFileBaseName(fw::Paths::SafeComponent(info.GetCmmSerialNo()));
    // The imported calibration gets its automatic file. A serial number that cannot name a file
    // leaves it without one (the first save asks), never with the file of the document it replaced.
    doc.SetPromptForPath(1);
    // Path prompting is switched on only around ModifyCalInfo and CreateFilePath, and off again
    // afterwards.
    doc.ModifyCalInfo(info);
    if (!doc.CreateFilePath())
        doc.SetPathName("", false);
    doc.SetPromptForPath(0);
    return true;
}

void CTransAsciiOrvane::LoadFromDocument(CTransAsciiOrvane& translator, const COrvaneDoc& doc) {
    CCmmCalibrationTemplate calTemplate = doc.GetCalTemplate();
    std::vector<CAxisData>& axes = calTemplate.GetAxisList();
    // The template's own axis list is replaced by the document's axes, in the document's order.
    axes.clear();
    for (int i = 0; i < doc.GetAxisCount(); ++i)
        axes.push_back(doc.GetAxis(i));
    translator.SetCalTemplate(calTemplate);
    translator.SetCalInfo(doc.GetCalInfo());
}

bool CTransAsciiOrvane::ExportDocument(const COrvaneDoc& doc, const std::string& path) {
    CTransAsciiOrvane translator;
    LoadFromDocument(translator, doc);
    if (translator.ExportAsciiData(path))
        return true;
    translator.ReportError();
    return false;
}

// The workbook is looked for under the program files folder.
std::string CTransAsciiOrvane::WorkbookPath() {
    return fw::Paths::Join(fw::Paths::ProgramFiles(), "Maintix/Orvane/ExcelImport.xls");
}

bool CTransAsciiOrvane::ExportToSpreadsheet(const COrvaneDoc& doc, const std::string& workbook) {
    fw::Prompt& prompt = *fw::Context().prompt;
    const std::string caption = Text(ids::kStrSystemErrorLoadingApp);
    CTransAsciiOrvane translator;
    LoadFromDocument(translator, doc);

    // With the workbook, its macros read our tab-separated export; without it, any spreadsheet
    // reads a CSV file.
    const bool withWorkbook = fw::Paths::Exists(workbook);
    // A file of its own for every export, in the private folder, so a spreadsheet still showing
    // the last export is not handed stale data under the same name.
    std::string error;
    const std::string folder = fw::Paths::PrivateFolder(&error);
    // The spreadsheet starts in the program's scratch folder, which must be the program's own too.
    const std::string workFolder = folder.empty() ? folder : fw::Paths::TempFolder(&error);
    // Set beforehand so that a failed write's message still names the intended file.
    std::string dataFile = fw::Paths::Join(folder, "Qtemp");
    if (workFolder.empty() ||
        !fw::WriteNewFile(folder, "Qtemp", withWorkbook ? ".txt" : ".csv",
                          withWorkbook ? translator.AsciiText() : translator.CsvText(), dataFile, &error)) {
        prompt.Ask(xTranslator::Message(kExporting, dataFile, error), "", fw::MB_OK | fw::MB_ICONERROR, 0);
        return false;
    }

    // The default program is chosen by the MIME type of the workbook when it exists, otherwise by
    // that of the data file.
    const std::vector<std::string> command = fw::FileAssociation::DefaultCommand(
        fw::FileAssociation::MimeTypeOf(withWorkbook ? workbook : dataFile));
    std::string failure;
    std::string title;
    unsigned icon = fw::MB_ICONEXCLAMATION;
    if (command.empty()) {
        failure = withWorkbook
                      ? "Microsoft Excel is required for this command"
                      : "No program of the desktop opens CSV files (text/csv).\nChoose one, for example "
                        "with \"xdg-mime default <program>.desktop text/csv\".";
    } else {
        // With the workbook, the program gets the workbook and then the data file; without it,
        // only the data file.
        const std::vector<std::string> files =
            withWorkbook ? std::vector<std::string>{workbook, dataFile} : std::vector<std::string>{dataFile};
        const fw::Process::Result started =
            fw::Process::Run(fw::FileAssociation::Expand(command, files), workFolder, fw::Process::kNoWait);
        // On success the program is left running with the data file, and nothing waits for it.
        if (started.started)
            return true;
        // A start failure is shown with the system-error caption and a stop icon; a missing
        // program is shown as a warning without a title.
        failure = started.errorText;
        title = caption;
        icon = fw::MB_ICONSTOP;
    }
    // Nobody will read the file.
    unlink(dataFile.c_str());
    prompt.Ask(failure, title, fw::MB_OK | icon, 0);
    return false;
}
