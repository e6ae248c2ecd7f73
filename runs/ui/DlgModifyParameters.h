#pragma once

#include "document/AxisData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Changes the run parameters of one axis that the template proposed: speed and acceleration,
// the stability windows, the increment (its sign the direction sense), samples per step and runs.
// Works on its own copy; a value that breaks its rule keeps the dialog open.
class CDlgModifyParameters : public QDialog {
public:
    explicit CDlgModifyParameters(const CAxisData& axis, QWidget* parent = nullptr);

    const CAxisData& Axis() const { return m_axis; }

    QLineEdit* AccelEdit() const { return m_accel; }
    QLineEdit* SpeedEdit() const { return m_speed; }
    QLineEdit* LinearEdit() const { return m_linear; }
    QLineEdit* AngleEdit() const { return m_angle; }
    QLineEdit* IncrementEdit() const { return m_increment; }
    QComboBox* SamplesList() const { return m_samples; }
    QComboBox* RunsList() const { return m_runs; }
    QCheckBox* AlignedPositive() const { return m_alignedPositive; }
    QLabel* MessageText() const { return m_message; }
    QPushButton* OkButton() const { return m_ok; }

    void OnOK();

private:
    // Tests the edit's value; a valid one goes into the copy and clears the message.
    bool Check(QLineEdit* edit);

    CAxisData m_axis;
    QString m_shownIncrement;
    QLineEdit* m_accel;
    QLineEdit* m_speed;
    QLineEdit* m_linear;
    QLineEdit* m_angle;
    QLineEdit* m_increment;
    QComboBox* m_samples;
    QComboBox* m_runs;
    QCheckBox* m_alignedPositive;
    QLabel* m_message;
    QPushButton* m_ok;
};
