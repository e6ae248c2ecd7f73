#pragma once

#include "widgets/SensorGeometry.h"
#include "widgets/SensorModel.h"

#include <QFrame>
#include <QPixmap>

// The sensor gauge: one measured quantity with its title and unit, the reading in large digits,
// and optionally a range bar with a marker, a stability bar with a target and an intensity bar.
// A click tells the parent notification 0, a double click notification 1.
class CSensorCtrl : public QFrame {
    Q_OBJECT
public:
    static constexpr int kClicked = 0;
    static constexpr int kDoubleClicked = 1;

    explicit CSensorCtrl(QWidget* parent = nullptr, int controlId = 0,
                         unsigned sensorStyle = CSensorModel::kReadingOnly);

    int ControlId() const { return m_controlId; }
    const CSensorModel& Model() const { return m_model; }
    // The layout of the present client area in the present fonts.
    CSensorGeometry::Layout Layout() const;
    // Where the reading is drawn, right-aligned, and the font it is drawn in: the reading area's
    // height, or smaller where the text would be wider than the gauge.
    QRect ReadingBox(const CSensorGeometry::Layout& l) const;
    QFont ShownReadingFont(const QString& text, const QRect& box) const;

    void SetSensorStyle(unsigned bits);
    void SetTitle(const std::string& title, const std::string& unit);
    void SetRange(double minimum, double maximum, bool rangeCheck);
    void SetStabilityBar(double minimum, double maximum);
    void SetIntensityBar(unsigned first, unsigned second, unsigned third);
    void SetIntensityColor(Rgb first, Rgb second, Rgb third);
    void SetAccuracy(unsigned readingDecimals, unsigned rangeDecimals);
    void SetReading(double value, bool valid = true);
    void SetStability(double value);
    void SetIntensity(int percent);
    void SetErrorText(const std::string& text);
    void HideStabilityTarget();
    void SetDataHiding(bool on, double value);
    void SetBkColor(Rgb colour);
    void SetControlsColor(Rgb colour);
    void SetRangeColor(Rgb inside, Rgb outside);
    void SetStabilityWndColor(Rgb colour);

    QSize sizeHint() const override;

signals:
    // To the parent: the control's id, the notification (kClicked, kDoubleClicked) and the control.
    void Notify(int controlId, int notification, CSensorCtrl* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QFont TitleFont() const;
    QFont SmallFont() const;
    QFont ReadingFont(int height) const;
    void Redraw(unsigned parts);
    void DrawTitle(QPainter& p, const CSensorGeometry::Layout& l);
    void DrawRangeBar(QPainter& p, const CSensorGeometry::Layout& l);
    void DrawStabilityBar(QPainter& p, const CSensorGeometry::Layout& l);
    void DrawIntensityBar(QPainter& p, const CSensorGeometry::Layout& l);
    void DrawReading(QPainter& p, const CSensorGeometry::Layout& l);

    CSensorModel m_model;
    int m_controlId;
    QPixmap m_marker;
    QPixmap m_target;
};
