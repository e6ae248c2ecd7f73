#pragma once

#include "framework/core/Serializable.h"

#include <string>

// The fixture correction: skew and squareness of the measuring fixture, with the serial number of
// the CMM they were found on. Stands alone in a ".fcd" file.
class CFixCorrData : public fw::Serializable {
public:
    CFixCorrData() = default;
    CFixCorrData(double skewX, double skewY, double skewZ, double squareYX, double squareYZ, double squareXZ);

    const char* ClassName() const override { return "CFixCorrData"; }
    unsigned Schema() const override { return 1; }
    void Write(fw::ArchiveWriter& ar) const override;
    void Read(fw::ArchiveReader& ar, unsigned schema) override;

    void Reset() { *this = CFixCorrData(); }

    void SetSkew(double x, double y, double z);
    void SetSquare(double yx, double yz, double xz);
    double GetSkewX() const { return m_skewX; }
    double GetSkewY() const { return m_skewY; }
    double GetSkewZ() const { return m_skewZ; }
    double GetSquareYX() const { return m_squareYX; }
    double GetSquareYZ() const { return m_squareYZ; }
    double GetSquareXZ() const { return m_squareXZ; }
    const std::string& GetSerialNo() const { return m_serialNo; }
    void SetSerialNo(const std::string& serial) { m_serialNo = serial; }

    // Value by value; the serial number stays the left operand's.
    CFixCorrData& operator+=(const CFixCorrData& other);
    CFixCorrData& operator-=(const CFixCorrData& other);
    friend CFixCorrData operator+(CFixCorrData a, const CFixCorrData& b) { return a += b; }
    friend CFixCorrData operator-(CFixCorrData a, const CFixCorrData& b) { return a -= b; }

    bool operator==(const CFixCorrData& o) const {
        return m_skewX == o.m_skewX && m_skewY == o.m_skewY && m_skewZ == o.m_skewZ &&
               m_squareYX == o.m_squareYX && m_squareYZ == o.m_squareYZ && m_squareXZ == o.m_squareXZ &&
               m_serialNo == o.m_serialNo;
    }

    static constexpr const char* kNotFiniteText =
        "The fixture correction data file\n%s\nholds values that are not numbers and cannot be used.";

    // The ".fcd" file. A file that cannot be opened, is damaged, holds another record or values that
    // are not finite numbers is shown to the operator with its name and gives false; the record
    // stays as it was.
    bool Load(const std::string& path);
    // True when all six values are finite numbers.
    bool IsFinite() const;
    bool WriteFile(const std::string& path) const;

private:
    double m_skewX = 0.0;
    double m_skewY = 0.0;
    double m_skewZ = 0.0;
    double m_squareYX = 0.0;
    double m_squareYZ = 0.0;
    double m_squareXZ = 0.0;
    std::string m_serialNo;
};
