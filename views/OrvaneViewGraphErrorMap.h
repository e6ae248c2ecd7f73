#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/GraphSplitter.h"

#include <QWidget>

class CGraphViewErrorMap;
class COrvaneDoc;
class CTreeViewErrorMap;
class CViewHost;

// The error-map view: the tree of map axes and components on the left, the plot of the picked
// component on the right, in a splitter whose tree width the settings keep (shared with the
// measured-data graph).
class COrvaneViewGraphErrorMap : public QWidget, public CDocumentView, public fw::qt::FrameClient {
public:
    COrvaneViewGraphErrorMap(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);
    ~COrvaneViewGraphErrorMap() override;

    CTreeViewErrorMap* Tree() const { return m_tree; }
    CGraphViewErrorMap* Plot() const { return m_plot; }
    CGraphSplitter* Splitter() const { return m_splitter; }

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ShowDocumentSelection();

    COrvaneDoc& m_document;
    CViewHost& m_host;
    CGraphSplitter* m_splitter = nullptr;
    CTreeViewErrorMap* m_tree = nullptr;
    CGraphViewErrorMap* m_plot = nullptr;
    bool m_initialUpdate = false;
};
