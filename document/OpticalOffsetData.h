#pragma once

#include "framework/core/Serializable.h"

#include <array>
#include <string>

// The optical offsets of the laser optics adapter: 72 values addressed as
// data type x 12 + axis x 3 + direction (data types linear to roll, axes X, Y, Z, D, directions
// X, Y, Z), with the adapter's description. Travels in the template; stands alone in an ".ofs" file.
class COpticalOffsetData : public fw::Serializable {
public:
    static constexpr int kCount = 72;

    const char* ClassName() const override { return "COpticalOffsetData"; }
    unsigned Schema() const override { return 1; }
    void Write(fw::ArchiveWriter& ar) const override;
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    void Empty() { *this = COpticalOffsetData(); }

    // Indexes outside 0..71 read 0.0 and store nothing.
    double GetOffsetData(int index) const { return index >= 0 && index < kCount ? m_offsets[index] : 0.0; }
    void SetOffsetData(double value, int index);
    const std::string& GetAdapterDescription() const { return m_description; }
    void SetAdapterDescription(const std::string& text) { m_description = text; }

    bool operator==(const COpticalOffsetData& o) const {
        return m_offsets == o.m_offsets && m_description == o.m_description;
    }

private:
    std::array<double, kCount> m_offsets{};
    std::string m_description;
};
