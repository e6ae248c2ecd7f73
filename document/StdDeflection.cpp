/*
 * Stores six coefficient lists of any length, one per error kind, with range-checked access. The
 * serial form is each list's 32-bit length followed by its doubles.
 */
#include "document/StdDeflection.h"

#include "document/RecordFile.h"
#include "framework/core/ArchiveReader.h"
#include "framework/core/ArchiveWriter.h"

CStdDeflection& CStdDeflection::operator=(const CStdDeflection& other) {
    // Empty lists in the source are skipped, so assigning a record with only some kinds set merges
    // into this one instead of replacing it.
    for (int t = 0; t < kTypes; ++t)
        if (!other.m_coeffs[t].empty())
            m_coeffs[t] = other.m_coeffs[t];
    return *this;
}

void CStdDeflection::Empty() {
    for (auto& list : m_coeffs)
        list.clear();
}

double CStdDeflection::GetParameter(int type, int n) const {
    if (!ValidType(type) || n < 0 || size_t(n) >= m_coeffs[type].size())
        return 0.0;
    return m_coeffs[type][n];
}

void CStdDeflection::SetParameter(int type, int n, double value) {
    if (!ValidType(type) || n < 0)
        return;
    auto& list = m_coeffs[type];
    if (list.size() <= size_t(n))
        list.resize(size_t(n) + 1, 0.0);
    list[n] = value;
}

void CStdDeflection::SetMaxOrder(int type, int n) {
    if (ValidType(type) && n >= 0)
        m_coeffs[type].resize(size_t(n), 0.0);
}

int CStdDeflection::GetMaxOrder(int type) const {
    // An empty list gives -1; three coefficients give 2.
    return ValidType(type) ? int(m_coeffs[type].size()) - 1 : 0;
}

void CStdDeflection::Write(fw::ArchiveWriter& ar) const {
    for (const auto& list : m_coeffs) {
        ar.WriteInt32(int32_t(list.size()));
        for (double v : list)
            ar.WriteDouble(v);
    }
}

void CStdDeflection::Read(fw::ArchiveReader& ar, unsigned schema) {
    // Written only ever as a tagged record of schema 1.
    if (schema != 1)
        throw fw::ArchiveException(fw::ArchiveException::BadSchema,
                                   "CStdDeflection schema " + std::to_string(schema));
    for (auto& list : m_coeffs) {
        // The count is checked against the bytes left, at 8 per double, before the list is sized,
        // so a corrupt length raises an archive error before anything is allocated.
        list.assign(doc::ReadCount32(ar, sizeof(double)), 0.0);
        for (double& v : list)
            v = ar.ReadDouble();
    }
}
