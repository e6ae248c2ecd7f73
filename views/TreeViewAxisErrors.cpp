/*
 * Shows the axis records that CAxisTreeModel::Build produces as one top item per node with its
 * fixed children, and tags every item with its node and child index in two data roles. A user's
 * selection goes through OnSelChanged, which turns the item into a model selection, applies it to
 * the document and broadcasts kAxisTreeSelection. Selections the tree makes itself while
 * m_building is set skip that path. OnUpdate rebuilds the tree on a loaded document and only
 * re-marks the current item on a display-selection hint. The context menu is built each time from
 * the host's command router, and only for the selected item.
 */
#include "views/TreeViewAxisErrors.h"

#include "app/CommandIds.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "framework/qt/CommandRouter.h"
#include "framework/qt/QtText.h"
#include "views/TreeImages.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <memory>

using fw::qt::FromQString;
using fw::qt::ToQString;

namespace {

// These item data roles hold the node index and the child index (-1 on a top item), which
// OnSelChanged reads back.
constexpr int kNodeRole = Qt::UserRole;
constexpr int kChildRole = Qt::UserRole + 1;

} // namespace

CTreeViewAxisErrors::CTreeViewAxisErrors(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QTreeWidget(parent), m_document(document), m_host(host) {
    setObjectName("CTreeViewAxisErrors");
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(CTreeImages::kSize, CTreeImages::kSize));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The stored width is narrow (120 pixels by default): labels scroll rather than lose their ends.
    setIndentation(12);
    setTextElideMode(Qt::ElideNone);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Selection changes made while m_building is set, during a rebuild or by ShowDisplaySelection,
    // never reach OnSelChanged, so the document is not written back from them.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (!m_building)
            OnSelChanged(current);
    });
    Initialize();
}

QTreeWidgetItem* CTreeViewAxisErrors::NodeItem(int node) const {
    // The bounds check turns -1 from DisplayedNode, or any out-of-range node, into null instead of
    // indexing the vector.
    return node >= 0 && node < int(m_nodeItems.size()) ? m_nodeItems[size_t(node)] : nullptr;
}

QTreeWidgetItem* CTreeViewAxisErrors::ChildItem(int node, int child) const {
    QTreeWidgetItem* item = NodeItem(node);
    return item && child >= 0 && child < item->childCount() ? item->child(child) : nullptr;
}

void CTreeViewAxisErrors::Initialize() {
    // The flag goes up before clear(), because clearing can change the current item and would
    // otherwise send OnSelChanged an item that is being deleted.
    m_building = true;
    clear();
    m_nodeItems.clear();
    // clear() deleted the old items, so the pointer that OnSelChanged and MenuAt compare against
    // must not keep pointing at one.
    m_lastSelected = nullptr;
    m_nodes = CAxisTreeModel::Build(m_document);
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        const CAxisTreeModel::Node& node = m_nodes[n];
        auto* top = new QTreeWidgetItem(this, QStringList(ToQString(node.item.label)));
        top->setIcon(0, CTreeImages::Image(node.item.image));
        top->setData(0, kNodeRole, int(n));
        top->setData(0, kChildRole, -1);
        // Every node gets exactly kChildren children, in model order, so a child's row equals its
        // kChildRole value.
        for (int c = 0; c < CAxisTreeModel::kChildren; ++c) {
            const CAxisTreeModel::Item& child = node.children[size_t(c)];
            auto* item = new QTreeWidgetItem(top, QStringList(ToQString(child.label)));
            item->setIcon(0, CTreeImages::Image(child.image));
            item->setData(0, kNodeRole, int(n));
            item->setData(0, kChildRole, c);
        }
        top->setExpanded(true);
        m_nodeItems.push_back(top);
    }
    // The flag drops before SelectCurrent so that its setCurrentItem does reach OnSelChanged and
    // applies the pick. With no node for the displayed axis, the -1 from DisplayedNode becomes
    // node 0 through std::max.
    m_building = false;
    // A window that asked for the graph of an axis made it the displayed one: the tree keeps it.
    if (m_document.GetAxisCount() > 0)
        SelectCurrent(std::max(0, DisplayedNode()));
}

// This is a linear search for the node whose axisIndex equals the document's display axis index.
// The first match wins.
int CTreeViewAxisErrors::DisplayedNode() const {
    for (size_t n = 0; n < m_nodes.size(); ++n)
        if (m_nodes[n].axisIndex == m_document.GetDisplayAxisIndex())
            return int(n);
    return -1;
}

void CTreeViewAxisErrors::ShowDisplaySelection() {
    // Both the node and the child come from the document. If either has no item, the result is
    // null and the tree stays as it is.
    QTreeWidgetItem* item =
        ChildItem(DisplayedNode(), CAxisTreeModel::ChildOfType(m_document.GetDisplayDataType()));
    if (!item || item == currentItem())
        return;
    // The flag keeps this change from being written back to the document and broadcast again.
    // m_lastSelected is set by hand, so a later notification for the same item is ignored and the
    // right-click menu belongs to this item.
    m_building = true;
    setCurrentItem(item);
    m_lastSelected = item;
    m_building = false;
}

void CTreeViewAxisErrors::SelectCurrent(int node) {
    if (node < 0)
        return;
    const int child = CAxisTreeModel::ChildOfType(m_document.GetDisplayDataType());
    if (QTreeWidgetItem* item = ChildItem(node, child))
        setCurrentItem(item);
    // The hint goes out even when no item was found for the node and child.
    m_document.UpdateAllViews(hint::kAxisTreeSelection);
}

void CTreeViewAxisErrors::OnSelChanged(QTreeWidgetItem* item) {
    // A repeated notification for the item already picked does nothing.
    if (!item || item == m_lastSelected)
        return;
    m_lastSelected = item;
    const int node = item->data(0, kNodeRole).toInt();
    const int child = item->data(0, kChildRole).toInt();
    if (node < 0 || node >= int(m_nodes.size()))
        return;
    // When Pick returns nothing, the document stays unchanged and no hint is sent. m_lastSelected
    // already names the item, so choosing it again also does nothing.
    const auto selection = CAxisTreeModel::Pick(m_nodes[size_t(node)], child);
    if (!selection)
        return;
    CAxisTreeModel::Apply(*selection, m_document);
    m_document.UpdateAllViews(hint::kAxisTreeSelection);
}

// All other hints are ignored, because this tree only follows loads and display-selection changes.
void CTreeViewAxisErrors::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kDocumentLoaded)
        Initialize();
    else if (hint == hint::kDisplaySelection)
        ShowDisplaySelection();
}

CAxisTreeModel::Menu CTreeViewAxisErrors::MenuAt(QTreeWidgetItem* item) const {
    // Only the selected item has a menu; a right click never changes the selection.
    if (!item || (m_lastSelected && item != m_lastSelected))
        return CAxisTreeModel::Menu::kNone;
    // The kind of menu is chosen from the item's visible label text.
    return CAxisTreeModel::MenuFor(FromQString(item->text(0)));
}

QMenu* CTreeViewAxisErrors::CreateMenu(CAxisTreeModel::Menu kind, QWidget* parent) {
    if (kind == CAxisTreeModel::Menu::kNone)
        return nullptr;
    fw::qt::CommandRouter* router = m_host.Commands();
    auto* menu = new QMenu(parent);
    menu->setObjectName(kind == CAxisTreeModel::Menu::kGraphError ? "CtxGraphError" : "CtxGraphRun");
    // The main window's own action where its table has the command, else one of this menu that
    // goes through the same command chain.
    auto add = [&](QMenu* to, unsigned id, const char* text) {
        // An action the router already owns is shared with the main window. Update refreshes its
        // state before the menu shows.
        QAction* action = router ? router->Action(id) : nullptr;
        if (action) {
            router->Update(id);
        } else {
            // The fallback action belongs to the menu it is added to. Without a router it stays
            // disabled and has no connection.
            action = new QAction(QString::fromLatin1(text), to);
            action->setEnabled(router && router->Query(id).Enabled());
            if (router)
                connect(action, &QAction::triggered, router, [router, id] { router->Execute(id); });
        }
        to->addAction(action);
    };
    auto runs = [&](const char* title, unsigned first) {
        QMenu* sub = menu->addMenu(QString::fromLatin1(title));
        // Eight consecutive command ids are labelled "Run 1" to "Run 8". For example, first + 2 is
        // "Run 3".
        for (unsigned r = 0; r < 8; ++r)
            add(sub, first + r, QString("Run %1").arg(r + 1).toLatin1().constData());
    };
    if (kind == CAxisTreeModel::Menu::kGraphError) {
        runs("Delete &Selected Error of", cmd::kDeleteErrorRun1);
    } else {
        add(menu, cmd::kGraphDeleteAll, "Delete All Runs");
        runs("Delete &All Errors of", cmd::kDeleteRun1);
    }
    menu->addSeparator();
    add(menu, cmd::kRemoveHysteresis, "Remove Hysteresis");
    add(menu, cmd::kRemoveSlope, "Remove Slope");
    add(menu, cmd::kAverageLine, "Average Line");
    add(menu, cmd::kSmoothAverageLine, "Smooth Average Line");
    add(menu, cmd::kOffsetLines, "Offset Lines");
    // Only the error menu offers the edit and smoothing dialogs.
    if (kind == CAxisTreeModel::Menu::kGraphError) {
        menu->addSeparator();
        add(menu, cmd::kAxisDataEdit, "Edit...");
        add(menu, cmd::kAxisDataSmoothing, "Smoothing...");
    }
    return menu;
}

void CTreeViewAxisErrors::contextMenuEvent(QContextMenuEvent* event) {
    // Over empty space itemAt returns null, MenuAt gives kNone, and no menu opens.
    QTreeWidgetItem* item = itemAt(event->pos());
    // The menu lives on the stack and belongs to no window: a command may ask in a box or wait
    // while it is open, and a view replaced meanwhile takes no menu with it.
    std::unique_ptr<QMenu> menu(CreateMenu(MenuAt(item), nullptr));
    // exec blocks until the menu closes, and the unique_ptr then deletes it.
    if (menu)
        menu->exec(event->globalPos());
}
