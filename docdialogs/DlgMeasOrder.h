#pragma once

#include <QDialog>

class CCmmCalibrationTemplate;
class CViewMeasOrder;

// "1-D Measurement Order": the measurement-order list of a template; every drop writes the new
// order into the template at once, so OK only closes.
class CDlgMeasOrder : public QDialog {
    Q_OBJECT
public:
    explicit CDlgMeasOrder(CCmmCalibrationTemplate* calTemplate, QWidget* parent = nullptr);

    CViewMeasOrder* View() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CCmmCalibrationTemplate* m_template;
    CViewMeasOrder* m_view;
    bool m_shown = false;
};
