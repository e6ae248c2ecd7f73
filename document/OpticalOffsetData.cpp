/*
 * Writes the 72 offsets in index order, then the description, to the framework archive, and reads
 * them back in that same order; Read must stay the mirror of Write.
 */
#include "document/OpticalOffsetData.h"

#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

// An index outside 0..71 is dropped without a word.
void COpticalOffsetData::SetOffsetData(double value, int index) {
    if (index >= 0 && index < kCount)
        m_offsets[index] = value;
}

void COpticalOffsetData::Write(fw::ArchiveWriter& ar) const {
    for (double v : m_offsets)
        ar.WriteDouble(v);
    ar.WriteString(m_description);
}

void COpticalOffsetData::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Only schema 1 or an untagged record is read; any other number throws, naming it.
    if (schema != 1 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "COpticalOffsetData schema " + std::to_string(schema));
    for (double& v : m_offsets)
        v = ar.ReadDouble();
    m_description = ar.ReadString();
}
