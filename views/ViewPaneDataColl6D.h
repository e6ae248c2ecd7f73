#pragma once

#include "framework/core/MessageSink.h"

#include <QWidget>

#include <array>
#include <string>

class CSensorCtrl;
class COrvaneDoc;

// The top pane of the 6-D data-collection view: one gauge per error type; a click on a gauge
// shows its error type in the graph below.
class CViewPaneDataColl6D : public QWidget {
public:
    explicit CViewPaneDataColl6D(COrvaneDoc& document, QWidget* parent = nullptr);

    CSensorCtrl* Gauge(int type) const { return m_gauges[size_t(type)]; }
    double RollFactor() const { return m_rollFactor; }

    // The run messages the view passes on; 1 for a start or stability message without its data.
    intptr_t OnFrameMessage(const fw::Message& message);
    // A gauge was clicked: its error type becomes the displayed one.
    void OnGaugeClicked(int controlId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    intptr_t OnRunStart(const fw::Message& message);
    intptr_t OnStepUpdate(const fw::Message& message);
    intptr_t OnStability(const fw::Message& message);

    COrvaneDoc& m_document;
    double m_rollFactor = 1.0;
    std::string m_rollText = "Roll";
    unsigned m_stableBits = 0;
    std::array<CSensorCtrl*, 6> m_gauges{};
};
