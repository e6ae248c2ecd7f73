#pragma once

#include "docdialogs/DlgGridRecord.h"
#include "document/OpticalOffsetData.h"

class QLineEdit;

// The optical offsets of the laser optics adapter: linear, straightness and roll offsets of every
// axis in X, Y and Z, with the adapter's description, exchanged with ".ofs" files.
class CDlgOpticalOffsets : public CDlgGridRecord {
    Q_OBJECT
public:
    explicit CDlgOpticalOffsets(QWidget* parent = nullptr);

    void SetOffsetData(const COpticalOffsetData& data) { m_data = data; }
    const COpticalOffsetData& GetOffsetData() const { return m_data; }

    QLineEdit* Description() const { return m_description; }
    // The offset number a shown cell stands for; -1 for a header cell.
    static int OffsetIndex(int row, int col);

protected:
    const fw::Serializable& Record() const override { return m_data; }
    bool Import(const std::string& path, std::string& error) override;
    void ShowRecord() override;
    void StoreGrid() override;
    void UpdateButtons() override;

private:
    COpticalOffsetData m_data;
    QLineEdit* m_description;
};
