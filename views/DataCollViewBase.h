#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"

#include <QWidget>

class CGraphViewAxisData;
class COrvaneDoc;
class CViewHost;
class QSplitter;

// What the 1-D and the 6-D data-collection views share: a splitter of two rows, the gauges of the
// run on top and the measured-data graph of the run's axis below, and the height of the gauge row
// that the settings keep.
class CDataCollViewBase : public QWidget, public CDocumentView, public fw::qt::FrameClient {
public:
    ~CDataCollViewBase() override;

    QSplitter* Splitter() const { return m_splitter; }
    CGraphViewAxisData* Plot() const { return m_plot; }
    // The present height of the gauge row.
    int PaneHeight() const;

protected:
    CDataCollViewBase(COrvaneDoc& document, CViewHost& host, QWidget* topPane, QWidget* parent);

    // A step update: the graph shows the working axis as it stands now.
    void ShowStepAxis(const fw::Message& message);
    // The graph follows the document's displayed error type.
    void ShowDisplayedType();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    COrvaneDoc& m_document;
    CViewHost& m_host;

private:
    QSplitter* m_splitter = nullptr;
    CGraphViewAxisData* m_plot = nullptr;
    bool m_shown = false;
};
