#pragma once

#include "docdialogs/DlgGridRecord.h"
#include "document/StdDeflection.h"

// The standard-deflection coefficients of orders 1 to 5 of the linear, straightness, roll and
// pitch errors, exchanged with ".sdf" files.
class CDlgStdDeflectionPars : public CDlgGridRecord {
    Q_OBJECT
public:
    explicit CDlgStdDeflectionPars(QWidget* parent = nullptr);

    void SetStdDeflection(const CStdDeflection& data) { m_data = data; }
    const CStdDeflection& GetStdDeflection() const { return m_data; }

protected:
    const fw::Serializable& Record() const override { return m_data; }
    bool Import(const std::string& path, std::string& error) override;
    void ShowRecord() override;
    void StoreGrid() override;

private:
    CStdDeflection m_data;
};
