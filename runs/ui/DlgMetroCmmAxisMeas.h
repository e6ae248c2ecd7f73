#pragma once

#include <QDialog>

class CNumEdit;
class QCheckBox;

// The set-up of a repeated CMM axis measurement ("CMM Axis Measurement"): the number of tests, the
// minutes between them and whether the CMM cycles over the axis in between. The interval and the
// cycle box only matter, and are only enabled, with more than one test.
class CDlgMetroCmmAxisMeas : public QDialog {
public:
    explicit CDlgMetroCmmAxisMeas(QWidget* parent = nullptr);

    // Whether the interval and the cycle box are enabled for a number of tests.
    static bool RepeatSettingsEnabled(unsigned tests) { return tests > 1; }

    unsigned m_nTimeBetweenTests = 10;
    unsigned m_nNumberOfTests = 1;
    int m_bCycleAxis = 0;

    CNumEdit* TestsEdit() const { return m_tests; }
    CNumEdit* MinutesEdit() const { return m_minutes; }
    QCheckBox* CycleBox() const { return m_cycle; }

    void setVisible(bool visible) override;
    void accept() override;

private:
    void OnChangeNumberOfTests();

    CNumEdit* m_tests;
    CNumEdit* m_minutes;
    QCheckBox* m_cycle;
};
