/*
 * Stores and restores a document's calibration information and sets its defaults. The constructor
 * stamps the record with the application clock. Write lays the fields out in one fixed order, and
 * Read takes them back in that same order, with the base name and kind present only in schema 2.
 */
#include "document/CalInfo.h"

#include "framework/core/AppContext.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/Clock.h"

#include <chrono>

// Whole seconds of the application clock's time since its epoch; duration_cast drops any fraction
// of a second.
CCalInfo::CCalInfo() {
    const auto now = fw::Context().clock->Now();
    m_calDate = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

void CCalInfo::Empty() {
    m_calPersonel.clear();
    m_cmmSerialNo.clear();
    m_fileBaseName.clear();
    m_machineTemplate.clear();
    m_calDevice.clear();
    m_comments.clear();
    m_humidity = 50;
    m_spare = -1;
    m_kind = kKindNone;
}

void CCalInfo::Write(fw::ArchiveWriter& ar) const {
    ar.WriteString(m_cmmSerialNo);
    ar.WriteString(m_calPersonel);
    ar.WriteString(m_machineTemplate);
    ar.WriteString(m_calDevice);
    ar.WriteString(m_comments);
    // The 64-bit date goes out as two 32-bit words, low word first; a date of 2^32 + 5 writes 5
    // and then 1.
    ar.WriteUInt32(uint32_t(uint64_t(m_calDate)));
    ar.WriteUInt32(uint32_t(uint64_t(m_calDate) >> 32));
    ar.WriteInt32(m_humidity);
    ar.WriteInt32(m_spare);
    ar.WriteString(m_fileBaseName);
    ar.WriteInt32(m_kind);
}

void CCalInfo::Read(fw::ArchiveReader& ar, unsigned schema) {
    if (schema != 1 && schema != 2 && schema != fw::kUntaggedSchema)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CCalInfo schema " + std::to_string(schema));
    m_cmmSerialNo = ar.ReadString();
    m_calPersonel = ar.ReadString();
    m_machineTemplate = ar.ReadString();
    m_calDevice = ar.ReadString();
    m_comments = ar.ReadString();
    const uint64_t low = ar.ReadUInt32();
    const uint64_t high = ar.ReadUInt32();
    // Rebuilt from the two words in the order Write put them; a negative date comes back unchanged
    // because every bit is kept.
    m_calDate = int64_t(low | (high << 32));
    m_humidity = ar.ReadInt32();
    m_spare = ar.ReadInt32();
    // Older records lack the base name and the kind; they keep what they had.
    if (schema == 2) {
        m_fileBaseName = ar.ReadString();
        m_kind = ar.ReadInt32();
    }
}
