/*
 * Mirrors CErrorMapTreeModel's tree as one root item with node items and their component children,
 * each tagged with its node and child index. Only a selection started by a mouse press reaches the
 * document: mousePressEvent sets m_clicked, OnSelChanged consumes it, and the program clears it
 * before its own selections, so keyboard moves are ignored too. Every OnUpdate rebuilds the tree.
 * A rebuild asked for while OnSelChanged runs is recorded in m_rebuildPending and run afterwards
 * from a zero-delay timer. After each rebuild, SelectCurrent marks the document's display
 * selection again.
 */
#include "views/TreeViewErrorMap.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/qt/QtText.h"
#include "views/ErrorMapTreeImages.h"
#include "views/TreeImages.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>

using fw::qt::ToQString;

namespace {

// The root has node role -1. Node items have child role -1.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kChildRole = Qt::UserRole + 1;

} // namespace

CTreeViewErrorMap::CTreeViewErrorMap(COrvaneDoc& document, QWidget* parent)
    : QTreeWidget(parent), m_document(document) {
    setObjectName("CTreeViewErrorMap");
    setHeaderHidden(true);
    setColumnCount(1);
    // Buttons and lines, none at the root.
    setRootIsDecorated(false);
    setIconSize(QSize(CTreeImages::kSize, CTreeImages::kSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIndentation(14);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!m_building)
            OnSelChanged(current);
    });
    Initialize();
}

QTreeWidgetItem* CTreeViewErrorMap::Item(int node, int child) const {
    // Without a model there is no root. Node indices count the root's children.
    if (!m_root || node < 0 || node >= m_root->childCount())
        return nullptr;
    QTreeWidgetItem* item = m_root->child(node);
    // A child of -1 asks for the node item itself.
    if (child < 0)
        return item;
    return child < item->childCount() ? item->child(child) : nullptr;
}

void CTreeViewErrorMap::Initialize() {
    // The UpdateAllViews call in OnSelChanged reaches this view's OnUpdate and so lands here
    // mid-selection. Deleting the items then would pull them out from under the tree, so the
    // rebuild is only recorded.
    if (m_inSelection) {
        m_rebuildPending = true;
        return;
    }
    Rebuild();
}

void CTreeViewErrorMap::Rebuild() {
    m_rebuildPending = false;
    m_building = true;
    clear();
    m_root = nullptr;
    m_lastSelected = nullptr;
    // Build may return no tree. Then the widget stays empty and SelectCurrent clears the
    // selection.
    m_tree = CErrorMapTreeModel::Build(m_document);
    if (m_tree) {
        m_root = new QTreeWidgetItem(this, QStringList(ToQString(m_tree->root)));
        m_root->setIcon(0, CErrorMapTreeImages::Image(0));
        m_root->setData(0, kNodeRole, -1);
        for (size_t n = 0; n < m_tree->nodes.size(); ++n) {
            const CErrorMapTreeModel::Node& node = m_tree->nodes[n];
            auto* item = new QTreeWidgetItem(m_root, QStringList(ToQString(node.label)));
            item->setIcon(0, CErrorMapTreeImages::Image(node.image));
            item->setData(0, kNodeRole, int(n));
            item->setData(0, kChildRole, -1);
            for (size_t c = 0; c < node.children.size(); ++c) {
                auto* child = new QTreeWidgetItem(item, QStringList(ToQString(node.children[c].label)));
                child->setIcon(0, CErrorMapTreeImages::Image(node.children[c].image));
                child->setData(0, kNodeRole, int(n));
                child->setData(0, kChildRole, int(c));
            }
            // Each node's expansion comes from the model, while the root is always opened.
            item->setExpanded(node.expanded);
        }
        m_root->setExpanded(true);
    }
    // The pane is at least as wide as its texts ("Vertical CMM (129)"), whatever width was stored.
    setMinimumWidth(sizeHintForColumn(0) + 2 * frameWidth() +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    m_building = false;
    // This runs with m_building already cleared, and SelectCurrent resets m_clicked so the handler
    // leaves the document alone.
    SelectCurrent();
}

void CTreeViewErrorMap::SelectCurrent() {
    QTreeWidgetItem* item = nullptr;
    if (m_tree)
        if (auto at = CErrorMapTreeModel::Find(*m_tree, m_document.GetDisplayAxisSlot(),
                                               m_document.GetDisplayDataType()))
            item = Item(at->first, at->second);
    // The program's own selection: the handler ignores it, so the document stays as it is.
    m_clicked = false;
    setCurrentItem(item);
    if (!item)
        clearSelection();
}

void CTreeViewErrorMap::mousePressEvent(QMouseEvent* event) {
    // The flag must be set before the base handler, which changes the current item and emits the
    // signal during the press.
    m_clicked = true;
    QTreeWidget::mousePressEvent(event);
}

void CTreeViewErrorMap::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    // A click that changed nothing leaves no flag behind for the program's next selection.
    m_clicked = false;
}

void CTreeViewErrorMap::OnSelChanged(QTreeWidgetItem* item) {
    // Keyboard moves and selections the program makes arrive here with the flag cleared.
    if (!m_clicked)
        return;
    m_clicked = false;
    if (!item || item == m_lastSelected)
        return;
    m_lastSelected = item;
    m_inSelection = true;
    const int node = item->data(0, kNodeRole).toInt();
    const int child = item->data(0, kChildRole).toInt();
    // The root has node -1 and a node item has child -1, so neither changes the document. The hint
    // and m_onPicked still follow.
    if (m_tree && node >= 0 && child >= 0)
        CErrorMapTreeModel::Apply(*m_tree, node, child, m_document);
    m_document.UpdateAllViews(hint::kErrorMapSelection);
    if (m_onPicked)
        m_onPicked();
    m_inSelection = false;
    // The rebuild asked for during UpdateAllViews or the callback runs on the next pass of the
    // event loop.
    if (m_rebuildPending) {
        // The items are still in use by the tree's own selection handling.
        QPointer<CTreeViewErrorMap> self(this);
        // The timer's context cancels it if the view is gone. The pending flag is checked again
        // because a rebuild may already have run.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_rebuildPending)
                self->Rebuild();
        });
    }
}

// Every hint rebuilds the tree, whatever its sender or value. The viewport is then repainted.
void CTreeViewErrorMap::OnUpdate(CDocumentView*, int) {
    Initialize();
    viewport()->update();
}
