#pragma once

#include "document/DocumentView.h"
#include "views/AxisTreeModel.h"

#include <QTreeWidget>

#include <vector>

class COrvaneDoc;
class CViewHost;
class QMenu;

// The tree at the left of the measured-data graph: every axis record of the document with its
// environment and error-type children. Picking an item writes the document's display selection
// and tells the views; a right click on the selected item opens the graph's context menus.
class CTreeViewAxisErrors : public QTreeWidget, public CDocumentView {
public:
    CTreeViewAxisErrors(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    // Rebuilds the tree from the document's axis list and selects the child of the document's
    // displayed axis (the first node's when the tree has no node for it).
    void Initialize();
    // Selects the child of node i for the document's display error type and tells the views.
    void SelectCurrent(int node);
    const std::vector<CAxisTreeModel::Node>& Nodes() const { return m_nodes; }
    QTreeWidgetItem* NodeItem(int node) const;
    QTreeWidgetItem* ChildItem(int node, int child) const;

    // The context menu a right click on the item opens (kNone: none); the menu itself is made
    // from the main window's commands.
    CAxisTreeModel::Menu MenuAt(QTreeWidgetItem* item) const;
    QMenu* CreateMenu(CAxisTreeModel::Menu menu, QWidget* parent);

    void OnUpdate(CDocumentView* sender, int hint) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnSelChanged(QTreeWidgetItem* item);
    // The node of the document's displayed axis; -1 when none shows it.
    int DisplayedNode() const;
    // Marks the item of the display selection that another window made, without picking it again.
    void ShowDisplaySelection();

    COrvaneDoc& m_document;
    CViewHost& m_host;
    std::vector<CAxisTreeModel::Node> m_nodes;
    std::vector<QTreeWidgetItem*> m_nodeItems;
    QTreeWidgetItem* m_lastSelected = nullptr;
    bool m_building = false;
};
