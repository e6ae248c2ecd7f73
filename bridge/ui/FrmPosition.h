#pragma once

#include "bridge/BridgeAccess.h"
#include "bridge/ui/PositionGuide.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The positioning form "Position Cmm": guides the operator of a manually moved machine to a move's
// target along the axis that has the farthest to go, with a coarse bar (20 mm window) and a fine bar
// (2 mm window); OK is enabled while the fine line stands in its green window. Hidden, never
// destroyed, when the operator leaves it.
class frmPosition : public QDialog {
public:
    explicit frmPosition(QWidget* parent = nullptr);

    // Keeps the bridge and the target (machine frame) and places the bars; true when the machine
    // already stands within 1 mm, so the operator need not move. error is set (and true is not
    // returned) when the position or the limits cannot be read or give no scale.
    bool Setup(BridgeAccess* driver, const std::array<double, 3>& target, std::string& error);
    bool IsOK() const { return m_isOK; }
    // One timer tick: reads the position and moves the lines.
    void Tick();

    QFrame* boxCourse;
    QFrame* boxFine;
    QFrame* boxCourseWindow;
    QFrame* boxFineWindow;
    QFrame* linCourse;
    QFrame* linFine;
    QLabel* lblTarget;
    QLabel* lblActual;
    QTimer* timUpdate;
    QPushButton* butOK;

    static constexpr int kBarLeft = 30, kBarWidth = 400, kBarHeight = 28, kLineWidth = 3;
    static constexpr int kCoarseTop = 60, kFineTop = 130;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    static void Paint(QFrame* frame, int r, int g, int b);

    BridgeAccess* m_driver = nullptr;
    std::optional<PositionGuide> m_guide;
    bool m_isOK = false;
};
