#pragma once

#include <QWidget>

class CNumEdit;

// The up-down arrows beside a numeric field: each press steps the field's whole number by one
// within its range, wrapping round at either end.
class CSpinBuddy : public QWidget {
    Q_OBJECT
public:
    CSpinBuddy(CNumEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    void Step(int delta);

private:
    CNumEdit* m_buddy;
    int m_minimum;
    int m_maximum;
};
