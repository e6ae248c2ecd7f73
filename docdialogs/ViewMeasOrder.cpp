/*
 * Shows a measurement order in a tree list in one of two modes. In assign mode the rows come from
 * the template's axes and can be dragged; the view moves them itself and renumbers the template's
 * order. In select mode the rows come from the document's axes, each with its count of complete
 * runs. Clicking a row sends that axis and data type to the data page. ConfigureAssignOrder and
 * ConfigureSelect switch the mode and call Fill, and m_rows must match the list's rows for Choose
 * and DropRows to index correctly.
 */
#include "docdialogs/ViewMeasOrder.h"

#include "document/CmmCalibrationTemplate.h"
#include "document/MeasurementOrder.h"
#include "document/OrvaneDoc.h"
#include "framework/core/Format.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/qt/QtText.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The child list: rows dragged inside it are handed to the view, which re-orders them itself.
class MeasOrderList : public QTreeWidget {
public:
    MeasOrderList(CViewMeasOrder* view, QWidget* parent) : QTreeWidget(parent), m_view(view) {}
    // Mirrors the view's m_assign, set by the two configure methods, and decides whether drops and
    // clicks are handled.
    bool assign = false;

protected:
    void dropEvent(QDropEvent* event) override {
        // Only drags started inside this list are taken, and only in assign mode.
        if (!assign || event->source() != this) {
            event->ignore();
            return;
        }
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // A drop below the last row finds no item and passes -1 to the view.
        const int dropRow = target ? indexOfTopLevelItem(target) : -1;
        std::vector<int> selected;
        for (QTreeWidgetItem* item : selectedItems())
            selected.push_back(indexOfTopLevelItem(item));
        std::sort(selected.begin(), selected.end());
        // The drop is accepted by hand with a copy action so that Qt does not remove the dragged
        // rows itself. The two calls after it end the drag state the base class would otherwise
        // leave on.
        event->setDropAction(Qt::CopyAction); // the rows are moved by the view, not removed by Qt
        event->accept();
        stopAutoScroll();
        setState(NoState);
        m_view->DropRows(selected, dropRow);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The base press runs first so the clicked row is current before the view is told of it.
        QTreeWidget::mousePressEvent(event);
        if (!assign && event->button() == Qt::LeftButton) {
            if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
                m_view->Choose(indexOfTopLevelItem(item));
        }
    }

private:
    CViewMeasOrder* m_view;
};

} // namespace

CViewMeasOrder::CViewMeasOrder(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The static_casts in the configure methods rely on the list always being a MeasOrderList.
    auto* list = new MeasOrderList(this, this);
    list->setObjectName("measOrderList");
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setAllColumnsShowFocus(true);
    m_list = list;
    layout->addWidget(m_list);
}

QTreeWidget* CViewMeasOrder::List() const {
    return m_list;
}

void CViewMeasOrder::ConfigureAssignOrder(CCmmCalibrationTemplate* calTemplate) {
    m_assign = true;
    m_template = calTemplate;
    // A null template is allowed and leaves the list empty.
    if (m_template)
        AssignDefaultMeasOrder(*m_template);
    auto* list = static_cast<MeasOrderList*>(m_list);
    list->assign = true;
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDefaultDropAction(Qt::CopyAction);
    list->setHeaderLabels({"Item"});
    list->header()->setStretchLastSection(true);
    Fill();
}

std::vector<CAxisData> CViewMeasOrder::DocumentAxes() const {
    std::vector<CAxisData> axes;
    if (m_document)
        for (int i = 0; i < m_document->GetAxisCount(); ++i)
            axes.push_back(m_document->GetAxis(i));
    return axes;
}

void CViewMeasOrder::ConfigureSelect(bool keepChoice) {
    // The choice is read before Fill, since the kept axis index and type are matched against the
    // refilled rows.
    const bool hadChoice = keepChoice && m_selectedPosition >= 0;
    const int keptAxis = m_selectedPosition;
    const int keptType = int(m_selectedType);
    m_assign = false;
    auto* list = static_cast<MeasOrderList*>(m_list);
    list->assign = false;
    list->setDragEnabled(false);
    list->setAcceptDrops(false);
    list->setDragDropMode(QAbstractItemView::NoDragDrop);
    list->setHeaderLabels({"Axis", "Status"});
    list->header()->setStretchLastSection(false);
    // The viewport width less 16 pixels is split three to one, e.g. 416 gives columns of 300 and
    // 100.
    const int width = std::max(0, list->viewport()->width() - 16);
    list->setColumnWidth(0, width * 3 / 4);
    list->setColumnWidth(1, width / 4);
    Fill();

    if (hadChoice)
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (m_rows[row].axis == keptAxis && m_rows[row].type == keptType) {
                m_list->setCurrentItem(m_list->topLevelItem(int(row)));
                Choose(int(row));
                return;
            }
    std::vector<int> complete;
    const std::vector<CAxisData> axes = DocumentAxes();
    for (const MeasOrderRows::Row& row : m_rows)
        complete.push_back(MeasOrderRows::CompleteRuns(axes[row.axis], row.type));
    // A negative answer means no row is preselected and nothing is chosen.
    const int preselect = MeasOrderRows::Preselect(complete);
    if (preselect >= 0) {
        m_list->setCurrentItem(m_list->topLevelItem(preselect));
        Choose(preselect);
    }
}

void CViewMeasOrder::Fill() {
    m_list->clear();
    if (m_assign) {
        m_rows = m_template ? MeasOrderRows::Ordered(m_template->GetAxisList())
                            : std::vector<MeasOrderRows::Row>{};
        for (const MeasOrderRows::Row& row : m_rows)
            new QTreeWidgetItem(m_list, {fw::qt::ToQString(row.text)});
        return;
    }
    const std::vector<CAxisData> axes = DocumentAxes();
    m_rows = MeasOrderRows::Ordered(axes);
    for (const MeasOrderRows::Row& row : m_rows) {
        const int complete = MeasOrderRows::CompleteRuns(axes[row.axis], row.type);
        new QTreeWidgetItem(m_list,
                            {fw::qt::ToQString(row.text), fw::qt::ToQString(fw::Format("%i", complete))});
    }
}

void CViewMeasOrder::DropRows(const std::vector<int>& selected, int dropRow) {
    if (!m_assign || !m_template || selected.empty())
        return;
    // Move answers the new positions of the dragged rows, which are selected again after the list
    // is rebuilt. Renumber writes the new order back into the template's axes.
    const std::vector<int> moved = MeasOrderRows::Move(m_rows, selected, dropRow);
    MeasOrderRows::Renumber(m_rows, m_template->GetAxisList());
    m_list->clear();
    for (const MeasOrderRows::Row& row : m_rows)
        new QTreeWidgetItem(m_list, {fw::qt::ToQString(row.text)});
    for (int row : moved)
        if (QTreeWidgetItem* item = m_list->topLevelItem(row))
            item->setSelected(true);
}

void CViewMeasOrder::Choose(int row) {
    // Clicks in assign mode and rows outside m_rows are ignored.
    if (m_assign || row < 0 || row >= int(m_rows.size()))
        return;
    const MeasOrderRows::Row& chosen = m_rows[row];
    // The document's axis count is checked again here because it can change after Fill.
    if (!m_document || chosen.axis >= m_document->GetAxisCount())
        return;
    m_selectedType = enDataType(chosen.type);
    m_selectedAxis = m_document->GetAxis(chosen.axis);
    m_selectedPosition = chosen.axis;
    // No message is sent when no data page getter is set or it returns null.
    fw::MessageSink* page = m_dataPage ? m_dataPage() : nullptr;
    if (page)
        page->Send(fw::msg::Make<fw::msg::kMeasOrderSelection>(chosen.type, 0, m_selectedAxis));
}
