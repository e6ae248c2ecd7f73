#pragma once

#include <QWidget>

// The small passed/failed sign beside each field of the calibration information: a green tick or a
// red cross.
class CCheckMarker : public QWidget {
public:
    explicit CCheckMarker(QWidget* parent = nullptr);
    void SetPassed(bool passed);
    bool Passed() const { return m_passed; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_passed = false;
};
