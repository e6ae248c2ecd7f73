#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/GraphSplitter.h"

#include <QWidget>

class CGraphViewAxisData;
class COrvaneDoc;
class CTreeViewAxisErrors;
class CViewHost;

// The measured-data graph view: the axis tree on the left and the graph of the picked axis and
// error type on the right, side by side in a splitter whose tree width the settings keep.
class COrvaneViewGraph : public QWidget, public CDocumentView, public fw::qt::FrameClient {
public:
    COrvaneViewGraph(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);
    ~COrvaneViewGraph() override;

    CTreeViewAxisErrors* Tree() const { return m_tree; }
    CGraphViewAxisData* Plot() const { return m_plot; }
    CGraphSplitter* Splitter() const { return m_splitter; }

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;
    // The Options sheet's apply: the frame has stored the new tree width, which shows at once.
    intptr_t OnFrameMessage(const fw::Message& message) override;
    std::vector<fw::qt::FrameSubscription> FrameMessages() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    COrvaneDoc& m_document;
    CViewHost& m_host;
    CGraphSplitter* m_splitter = nullptr;
    CTreeViewAxisErrors* m_tree = nullptr;
    CGraphViewAxisData* m_plot = nullptr;
    bool m_initialUpdate = false;
};
