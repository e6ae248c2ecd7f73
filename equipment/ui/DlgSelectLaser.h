#pragma once

#include <QDialog>

class CEquipmentMgr;
class QPushButton;
class QRadioButton;

// Asks which laser measures when both the 6-D and the 1-D laser are alive as the calibration
// wizard starts: Choice() 0 for the 6-D laser, 1 for the 1-D laser.
class CDlgSelectLaser : public QDialog {
public:
    explicit CDlgSelectLaser(CEquipmentMgr& mgr, QWidget* parent = nullptr);
    int Choice() const { return m_choice; }
    int exec() override;

private:
    int m_choice = -1;
    bool m_cancelAtOnce = false;
    QRadioButton* m_laser6D;
    QRadioButton* m_laser1D;
    QPushButton* m_ok;
};
