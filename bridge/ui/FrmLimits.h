#pragma once

#include "bridge/BridgeAccess.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fw {
class SettingsStore;
}

// The parameter form "Cmm Parameters": the machine data that Ventrix does not report (travel
// limits, rated acceleration and speed, settling time, manual machine, temperature compensation),
// pre-filled from the bridge's settings and stored there on OK. It is hidden, never destroyed, when
// the operator leaves it.
class frmLimits : public QDialog {
public:
    explicit frmLimits(QWidget* parent = nullptr);

    // Loads the boxes from the settings; the bridge is used by the Record buttons.
    void Load(BridgeAccess* driver, fw::SettingsStore& settings);
    bool IsOK() const { return m_isOK; }

    QLineEdit* txtX[2];
    QLineEdit* txtY[2];
    QLineEdit* txtZ[2];
    QPushButton* butRecord[2];
    QLineEdit* txtAccel;
    QLineEdit* txtTime;
    QLineEdit* txtSpeed;
    QCheckBox* chkManual;
    QRadioButton* optTempComp[3];
    QLabel* lblMessage;
    QPushButton* butOK;
    QPushButton* butCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Record(int row);
    void Ok();

    BridgeAccess* m_driver = nullptr;
    fw::SettingsStore* m_settings = nullptr;
    QButtonGroup* m_tempComp;
    bool m_isOK = false;
};
