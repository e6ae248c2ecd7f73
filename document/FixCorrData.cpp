/*
 * Holds, combines, stores and loads the six fixture-correction values (three skews, three
 * squarenesses) with a serial string. Write and Read stream the six doubles in a fixed order and
 * then the serial. Load reads a whole ".fcd" record file through the record-file helpers and shows
 * any failure in a message box. It copies the record over this one only after a successful read
 * with finite values. WriteFile writes the record and passes any failure to the shared write-error
 * report.
 */
#include "document/FixCorrData.h"

#include "document/RecordFile.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/DeviceReading.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

CFixCorrData::CFixCorrData(double skewX, double skewY, double skewZ, double squareYX, double squareYZ,
                           double squareXZ)
    : m_skewX(skewX), m_skewY(skewY), m_skewZ(skewZ), m_squareYX(squareYX), m_squareYZ(squareYZ),
      m_squareXZ(squareXZ) {}

void CFixCorrData::SetSkew(double x, double y, double z) {
    m_skewX = x;
    m_skewY = y;
    m_skewZ = z;
}

void CFixCorrData::SetSquare(double yx, double yz, double xz) {
    m_squareYX = yx;
    m_squareYZ = yz;
    m_squareXZ = xz;
}

CFixCorrData& CFixCorrData::operator+=(const CFixCorrData& o) {
    m_skewX += o.m_skewX;
    m_skewY += o.m_skewY;
    m_skewZ += o.m_skewZ;
    m_squareYX += o.m_squareYX;
    m_squareYZ += o.m_squareYZ;
    m_squareXZ += o.m_squareXZ;
    return *this;
}

CFixCorrData& CFixCorrData::operator-=(const CFixCorrData& o) {
    m_skewX -= o.m_skewX;
    m_skewY -= o.m_skewY;
    m_skewZ -= o.m_skewZ;
    m_squareYX -= o.m_squareYX;
    m_squareYZ -= o.m_squareYZ;
    m_squareXZ -= o.m_squareXZ;
    return *this;
}

// The order must match Read: skewX, skewY, skewZ, squareYX, squareYZ, squareXZ, then the serial;
// changing it makes existing files read into the wrong fields.
void CFixCorrData::Write(fw::ArchiveWriter& ar) const {
    for (double v : {m_skewX, m_skewY, m_skewZ, m_squareYX, m_squareYZ, m_squareXZ})
        ar.WriteDouble(v);
    ar.WriteString(m_serialNo);
}

void CFixCorrData::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Only schema 1 and untagged archives are accepted; any other schema throws BadSchema before a
    // single field is read.
    if (schema != 1 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CFixCorrData schema " + std::to_string(schema));
    for (double* v : {&m_skewX, &m_skewY, &m_skewZ, &m_squareYX, &m_squareYZ, &m_squareXZ})
        *v = ar.ReadDouble();
    m_serialNo = ar.ReadString();
}

bool CFixCorrData::IsFinite() const {
    return fw::AllFinite({m_skewX, m_skewY, m_skewZ, m_squareYX, m_squareYZ, m_squareXZ});
}

bool CFixCorrData::Load(const std::string& path) {
    std::string error;
    std::shared_ptr<CFixCorrData> read;
    // Converted only for the messages; the unconverted path is the one opened.
    const std::string shownPath = fw::Paths::ToLatin1(path);
    try {
        if (!doc::ReadRecordFile(path, read, &error)) {
            fw::MessageBox(
                fw::Format("An error occured trying to open the following\nfixture correction data "
                           "file:\n\n%s\n\nCause: %s",
                           shownPath.c_str(), error.c_str()),
                fw::MB_ICONEXCLAMATION);
            return false;
        }
    } catch (const std::exception& damaged) {
        fw::MessageBox(fw::Format("The file is not a fixture correction data file:\n%s\n\n%s",
                                  shownPath.c_str(), damaged.what()),
                       fw::MB_ICONEXCLAMATION);
        return false;
    }
    // Values that are not numbers would pass through every sum into the error map.
    if (read && !read->IsFinite()) {
        fw::MessageBox(fw::Format(kNotFiniteText, shownPath.c_str()), fw::MB_ICONEXCLAMATION);
        return false;
    }
    // A read that succeeds but yields no record leaves this object unchanged, yet Load still
    // returns true.
    if (read)
        *this = *read;
    return true;
}

bool CFixCorrData::WriteFile(const std::string& path) const {
    std::string error;
    if (doc::WriteRecordFile(path, *this, &error))
        return true;
    // The path and the writer's error text go to the shared report before false is returned.
    doc::ReportWriteError(path, error);
    return false;
}
