#pragma once

#include "document/DocumentView.h"
#include "views/ErrorMapTreeModel.h"

#include <QTreeWidget>

#include <functional>
#include <optional>

class COrvaneDoc;

// The tree at the left of the error-map view: the machine, its map axes and their components.
// A click on a component shows it in the plot; selections the program makes are ignored. The
// tree mirrors the current map: every update hint rebuilds it, but never inside its own
// selection handling.
class CTreeViewErrorMap : public QTreeWidget, public CDocumentView {
public:
    explicit CTreeViewErrorMap(COrvaneDoc& document, QWidget* parent = nullptr);

    // Rebuilds the tree; asked for while a selection is handled, it runs right after it.
    void Initialize();
    // Selects the component of the document's display selection, or nothing.
    void SelectCurrent();
    // Run after a click has changed the display selection: the frame activates the plot.
    void SetOnPicked(std::function<void()> picked) { m_onPicked = std::move(picked); }

    const std::optional<CErrorMapTreeModel::Tree>& Model() const { return m_tree; }
    QTreeWidgetItem* RootItem() const { return m_root; }
    // The item of node n (child -1) or of its child c; null when there is none.
    QTreeWidgetItem* Item(int node, int child = -1) const;
    bool RebuildPending() const { return m_rebuildPending; }

    void OnUpdate(CDocumentView* sender, int hint) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    void OnSelChanged(QTreeWidgetItem* item);

    COrvaneDoc& m_document;
    std::optional<CErrorMapTreeModel::Tree> m_tree;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_lastSelected = nullptr;
    bool m_clicked = false;
    bool m_building = false;
    bool m_inSelection = false;
    bool m_rebuildPending = false;
    std::function<void()> m_onPicked;
};
