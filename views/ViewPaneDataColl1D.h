#pragma once

#include "framework/core/MessageSink.h"

#include <QWidget>

class CSensorCtrl;
class COrvaneDoc;

// The top pane of the 1-D data-collection view: one gauge for the error type of the run.
class CViewPaneDataColl1D : public QWidget {
public:
    explicit CViewPaneDataColl1D(COrvaneDoc& document, QWidget* parent = nullptr);

    CSensorCtrl* Gauge() const { return m_gauge; }
    unsigned DataBits() const { return m_dataBits; }

    // The run messages the view passes on; 1 for a start or stability message without its data.
    intptr_t OnFrameMessage(const fw::Message& message);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    intptr_t OnRunStart(const fw::Message& message);
    intptr_t OnStepUpdate(const fw::Message& message);

    COrvaneDoc& m_document;
    unsigned m_dataBits = 0;
    unsigned m_stableBits = 0;
    CSensorCtrl* m_gauge = nullptr;
};
