/*
 * Holds a document's calibration information and serializes it as schema 2: free texts, a date in
 * seconds, humidity, a spare value and a kind. Every setter stores its value without any check.
 * operator== compares every field, the date included. Empty resets every field but the date.
 */
#pragma once

#include "framework/core/Serializable.h"

#include <cstdint>
#include <string>

// Who calibrated which machine, when, with what and for what: the calibration information of a
// document.
class CCalInfo : public fw::Serializable {
public:
    // SetKind and Read store the kind as a plain int32, so a value outside these three is kept as
    // it is.
    enum Kind : int32_t { kKindNone = 0, kKindMetrologyTest = 1, kKindCalibrationWizard = 2 };

    // Dated now (the application clock).
    CCalInfo();

    const char* ClassName() const override { return "CCalInfo"; }
    // Schema 2 is the layout Write produces, with the base name and kind after the spare value;
    // Read also accepts schema 1 and untagged records, which lack those two fields.
    unsigned Schema() const override { return 2; }
    void Write(fw::ArchiveWriter& ar) const override;
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    // Texts emptied, humidity 50, spare -1, kind none; the date stays.
    void Empty();

    const std::string& GetCalPersonel() const { return m_calPersonel; }
    void SetCalPersonel(const std::string& name) { m_calPersonel = name; }
    const std::string& GetCmmSerialNo() const { return m_cmmSerialNo; }
    void SetCmmSerialNo(const std::string& serial) { m_cmmSerialNo = serial; }
    // The document's file and folder name.
    const std::string& GetFileBaseName() const { return m_fileBaseName; }
    void SetFileBaseName(const std::string& name) { m_fileBaseName = name; }
    const std::string& GetMachineTemplate() const { return m_machineTemplate; }
    void SetMachineTemplate(const std::string& name) { m_machineTemplate = name; }
    const std::string& GetCalDevice() const { return m_calDevice; }
    void SetCalDevice(const std::string& device) { m_calDevice = device; }
    const std::string& GetComments() const { return m_comments; }
    void SetComments(const std::string& comments) { m_comments = comments; }
    // Seconds since 1970-01-01 UTC.
    int64_t GetCalDate() const { return m_calDate; }
    void SetCalDate(int64_t seconds) { m_calDate = seconds; }
    int32_t GetHumidity() const { return m_humidity; }
    void SetHumidity(int32_t percent) { m_humidity = percent; }
    int32_t GetSpare() const { return m_spare; }
    void SetSpare(int32_t value) { m_spare = value; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    // Two records that differ only in their calibration date are unequal.
    bool operator==(const CCalInfo& o) const {
        return m_calPersonel == o.m_calPersonel && m_cmmSerialNo == o.m_cmmSerialNo &&
               m_fileBaseName == o.m_fileBaseName && m_machineTemplate == o.m_machineTemplate &&
               m_calDevice == o.m_calDevice && m_comments == o.m_comments && m_calDate == o.m_calDate &&
               m_humidity == o.m_humidity && m_spare == o.m_spare && m_kind == o.m_kind;
    }

private:
    std::string m_calPersonel;
    std::string m_cmmSerialNo;
    std::string m_fileBaseName;
    std::string m_machineTemplate;
    std::string m_calDevice;
    std::string m_comments;
    int64_t m_calDate = 0;
    // These are the same defaults Empty sets, so a new record and an emptied one differ only in
    // their dates.
    int32_t m_humidity = 50;
    int32_t m_spare = -1;
    int32_t m_kind = kKindNone;
};
