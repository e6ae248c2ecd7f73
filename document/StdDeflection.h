#pragma once

#include "framework/core/Serializable.h"

#include <array>
#include <vector>

// The standard deflections of a machine family: the polynomial coefficients of each error kind
// (linear to yaw). Travels in the template; stands alone in an ".sdf" file.
class CStdDeflection : public fw::Serializable {
public:
    static constexpr int kTypes = 6;

    CStdDeflection() = default;
    CStdDeflection(const CStdDeflection&) = default;
    // Takes over only the kinds whose coefficient list is not empty; the others keep theirs.
    CStdDeflection& operator=(const CStdDeflection& other);

    const char* ClassName() const override { return "CStdDeflection"; }
    unsigned Schema() const override { return 1; }
    void Write(fw::ArchiveWriter& ar) const override;
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    void Empty();

    // Coefficient n of a kind; 0.0 when there is none. An invalid kind is ignored by the setters.
    double GetParameter(int type, int n) const;
    // Pads the list with 0.0 up to position n, then stores the value there.
    void SetParameter(int type, int n, double value);
    // Makes the list exactly n coefficients long (new ones 0.0).
    void SetMaxOrder(int type, int n);
    // The list's length minus 1; 0 for an invalid kind.
    int GetMaxOrder(int type) const;

    bool operator==(const CStdDeflection& other) const { return m_coeffs == other.m_coeffs; }

private:
    static bool ValidType(int type) { return type >= 0 && type < kTypes; }

    std::array<std::vector<double>, kTypes> m_coeffs;
};
