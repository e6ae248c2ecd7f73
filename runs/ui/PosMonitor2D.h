#pragma once

#include "runs/PosMonitorModel.h"

#include <QColor>
#include <QWidget>

#include <functional>

// The target monitor of the 6-D alignment wizard: the beam's position on the sensor head drawn as
// a red target over the two sensitivity zones, its outline telling in which zone it lies. A right
// click inside the square field asks for the alignment menu.
class CPosMonitor2D : public QWidget {
public:
    explicit CPosMonitor2D(QWidget* parent = nullptr);

    CPosMonitorModel& Model() { return m_model; }
    const CPosMonitorModel& Model() const { return m_model; }
    // The target's outline in each zone.
    static QColor OutlineColor(CPosMonitorModel::Zone zone);
    // The alignment menu at a global position.
    void SetMenuHandler(std::function<void(const QPoint&)> handler) { m_menu = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CPosMonitorModel m_model;
    QColor m_background = Qt::black;
    std::function<void(const QPoint&)> m_menu;
};
