#pragma once

#include "docdialogs/MeasOrderRows.h"
#include "document/AxisData.h"

#include <QWidget>

#include <functional>

class CCmmCalibrationTemplate;
class COrvaneDoc;
class QTreeWidget;

namespace fw {
class MessageSink;
}

// The measurement-order list. Order assignment: the pairs (axis, error type) of a template in
// their measurement order, re-ordered by drag and drop, each drop writing the new order into the
// template's axes. Selection: the pairs of the open document with their complete runs; the pair
// chosen is reported to the 1-D data page.
class CViewMeasOrder : public QWidget {
    Q_OBJECT
public:
    explicit CViewMeasOrder(QWidget* parent = nullptr);

    // Assignment mode on the template (not owned); an unordered template gets its default order.
    void ConfigureAssignOrder(CCmmCalibrationTemplate* calTemplate);
    // Selection mode on the document set with SetDocument. With keepChoice the pair chosen last is
    // chosen again when the list still holds it (the pair a run has just measured), else the pair to
    // continue with is.
    void ConfigureSelect(bool keepChoice = false);
    void SetDocument(const COrvaneDoc* document) { m_document = document; }
    // The 1-D data page the choice is sent to (0x902); none open means no message.
    void SetDataPage(std::function<fw::MessageSink*()> page) { m_dataPage = std::move(page); }

    enDataType GetSelectedDataType() const { return m_selectedType; }
    CAxisData GetSelectedAxis() const { return m_selectedAxis; }
    int GetSelectedPosition() const { return m_selectedPosition; }

    QTreeWidget* List() const;
    // What a drop does: the selected rows move to the drop row (-1: the end) and the order is
    // rewritten. Assignment mode only.
    void DropRows(const std::vector<int>& selected, int dropRow);
    // Chooses a row (selection mode only).
    void Choose(int row);

private:
    void Fill();
    std::vector<CAxisData> DocumentAxes() const;

    bool m_assign = false;
    CCmmCalibrationTemplate* m_template = nullptr;
    const COrvaneDoc* m_document = nullptr;
    std::function<fw::MessageSink*()> m_dataPage;
    std::vector<MeasOrderRows::Row> m_rows;
    enDataType m_selectedType = DT_LINEAR;
    CAxisData m_selectedAxis;
    int m_selectedPosition = -1;
    QTreeWidget* m_list;
};
