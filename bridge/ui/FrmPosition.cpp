/*
 * Shows the positioning dialog: two fixed-geometry bars, each with a green window frame and an
 * indicator line frame, plus target and actual labels and an OK button. Setup reads the position
 * and the limits through the bridge, builds a PositionGuide from the bars' geometry, places the
 * green windows from its result and starts a half-second timer. Each tick reads the position
 * again, asks the guide where both lines stand, then moves and colours them and enables or
 * disables OK. OK, cancel and close all stop the timer and hide the dialog, leaving the outcome in
 * m_isOK.
 */
#include "bridge/ui/FrmPosition.h"

#include "framework/qt/QtText.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

using fw::qt::ToQString;

namespace {

QFrame* Box(QWidget* parent, const char* name, QRect geometry) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    // The background must be auto-filled for the palette colour set by Paint to show.
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* Label(QWidget* parent, const char* text, int x, int y, int w = 60) {
    auto* label = new QLabel(text, parent);
    // Every label is 20 pixels high; the width defaults to 60.
    label->setGeometry(x, y, w, 20);
    return label;
}

PositionGuide::Bar BarOf(const QFrame* frame) {
    // The guide works in the same pixel coordinates as the bar frames.
    const QRect g = frame->geometry();
    return {double(g.left()), double(g.top()), double(g.width()), double(g.height())};
}

} // namespace

frmPosition::frmPosition(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPosition");
    setWindowTitle("Position Cmm");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The width leaves a kBarLeft margin on both sides: 30 * 2 + 400 = 460 pixels.
    setFixedSize(kBarLeft * 2 + kBarWidth, 270);

    Label(this, "Move the Cmm so that the indicator is in the green zone.", kBarLeft, 12, kBarWidth);
    Label(this, "Course", kBarLeft, kCoarseTop - 22);
    Label(this, "Fine", kBarLeft, kFineTop - 22);
    for (int top : {kCoarseTop, kFineTop}) {
        Label(this, "-", kBarLeft - 14, top + 4, 12);
        Label(this, "+", kBarLeft + kBarWidth + 4, top + 4, 12);
    }
    // Later siblings are drawn on top, so creating the bars, then the windows, then the lines
    // stacks them in that order.
    boxCourse = Box(this, "boxCourse", QRect(kBarLeft, kCoarseTop, kBarWidth, kBarHeight));
    boxFine = Box(this, "boxFine", QRect(kBarLeft, kFineTop, kBarWidth, kBarHeight));
    Paint(boxCourse, 255, 255, 255);
    Paint(boxFine, 255, 255, 255);
    boxCourse->setFrameStyle(QFrame::Box | QFrame::Plain);
    boxFine->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The windows start with zero width; Setup sizes and places them.
    boxCourseWindow = Box(this, "boxCourseWindow", QRect(kBarLeft, kCoarseTop, 0, kBarHeight));
    boxFineWindow = Box(this, "boxFineWindow", QRect(kBarLeft, kFineTop, 0, kBarHeight));
    Paint(boxCourseWindow, 0, 192, 0);
    Paint(boxFineWindow, 0, 192, 0);
    linCourse = Box(this, "linCourse", QRect(kBarLeft, kCoarseTop, kLineWidth, kBarHeight));
    linFine = Box(this, "linFine", QRect(kBarLeft, kFineTop, kLineWidth, kBarHeight));
    Paint(linCourse, 255, 0, 0);
    Paint(linFine, 255, 0, 0);
    // A green line on the green window would vanish just when it matters: the black edges keep it
    // visible on every background.
    for (QFrame* line : {linCourse, linFine}) {
        line->setFrameStyle(QFrame::Box | QFrame::Plain);
        line->setLineWidth(1);
        QPalette p = line->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        line->setPalette(p);
    }

    Label(this, "Target", kBarLeft, 185);
    lblTarget = Label(this, "", kBarLeft + 60, 185, 120);
    lblTarget->setObjectName("lblTarget");
    Label(this, "Actual", kBarLeft, 210);
    lblActual = Label(this, "", kBarLeft + 60, 210, 120);
    lblActual->setObjectName("lblActual");

    butOK = new QPushButton("OK", this);
    butOK->setObjectName("butOK");
    butOK->setGeometry(kBarLeft + kBarWidth - 90, 200, 90, 30);
    butOK->setEnabled(false);

    timUpdate = new QTimer(this);
    // The position is read twice a second.
    timUpdate->setInterval(500);
    connect(timUpdate, &QTimer::timeout, this, [this] { Tick(); });
    connect(butOK, &QPushButton::clicked, this, [this] {
        // The timer stops before the dialog hides, so no further readings go to the bridge.
        timUpdate->stop();
        m_isOK = true;
        hide();
    });
}

void frmPosition::Paint(QFrame* frame, int r, int g, int b) {
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    frame->setPalette(p);
}

bool frmPosition::Setup(BridgeAccess* driver, const std::array<double, 3>& target, std::string& error) {
    m_driver = driver;
    m_isOK = false;
    error.clear();
    std::array<double, 3> position{};
    // The position is read before the guide is built; if it cannot be read, the dialog keeps its
    // old guide.
    if (driver->ReadPosition(position[0], position[1], position[2]) != 0) {
        error = "The position of the machine could not be read";
        return false;
    }
    // The guide is rebuilt on every Setup from the bars' current geometry.
    m_guide.emplace(BarOf(boxCourse), BarOf(boxFine), double(kLineWidth));
    std::array<double, 6> limits{};
    if (driver->ReadLimits(limits) != 0) {
        error = "The limits of the machine could not be read";
        return false;
    }
    switch (m_guide->Start(target, position, limits)) {
    case PositionGuide::Setup::AtTarget:
        // The machine is already within 1 mm of the target, so the timer is not started.
        return true;
    case PositionGuide::Setup::BadLimits:
        error = m_guide->BadLimitsText();
        return false;
    case PositionGuide::Setup::Guide:
        break;
    }
    // Each line takes its bar's top and height. Its x stays where it was until the first tick
    // moves it.
    for (QFrame* line : {linCourse, linFine}) {
        const QFrame* bar = line == linCourse ? boxCourse : boxFine;
        line->setGeometry(line->x(), bar->y(), kLineWidth, bar->height());
    }
    const auto place = [](QFrame* frame, const PositionGuide::Rect& r) {
        // Left and width are rounded to whole pixels. Top and height come from the bars' integer
        // geometry.
        frame->setGeometry(int(std::lround(r.left)), int(r.top), int(std::lround(r.width)), int(r.height));
    };
    place(boxCourseWindow, m_guide->CoarseWindow());
    place(boxFineWindow, m_guide->FineWindow());
    // Raising keeps the lines above the windows that were just placed.
    linCourse->raise();
    linFine->raise();
    lblTarget->setText(ToQString(m_guide->Label(m_guide->AxisTarget())));
    lblActual->clear();
    butOK->setEnabled(false);
    timUpdate->start();
    // false with an empty error means guiding has started; the caller then runs the dialog.
    return false;
}

void frmPosition::Tick() {
    if (!m_guide || !m_driver)
        return;
    std::array<double, 3> position{};
    // A failed read skips this tick and leaves the lines where they were.
    if (m_driver->ReadPosition(position[0], position[1], position[2]) != 0)
        return;
    const PositionGuide::Indicator ind = m_guide->Update(position);
    lblActual->setText(ToQString(m_guide->Label(ind.value)));
    // While the coarse line is outside its window, fineLeft is kHidden (-9999), which puts the
    // fine line outside the form.
    linCourse->move(int(std::lround(ind.coarseLeft)), linCourse->y());
    linFine->move(int(std::lround(ind.fineLeft)), linFine->y());
    // Green (0, 192, 0) inside the window, red (255, 0, 0) outside it.
    Paint(linCourse, ind.coarseGreen ? 0 : 255, ind.coarseGreen ? 192 : 0, 0);
    Paint(linFine, ind.fineGreen ? 0 : 255, ind.fineGreen ? 192 : 0, 0);
    butOK->setEnabled(ind.okEnabled);
}

void frmPosition::reject() {
    // Escape or Cancel counts as not positioned, and the timer stops.
    m_isOK = false;
    timUpdate->stop();
    hide();
}

void frmPosition::closeEvent(QCloseEvent* event) {
    // The window is hidden rather than destroyed, and the outcome is the same as Cancel.
    event->ignore();
    reject();
}
