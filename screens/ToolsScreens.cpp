/*
 * Gives the screen-shot catalog the CMM move dialog, set up on an offline CMM, and the
 * straightness-indicator dialog built with no device.
 */
#include "screens/ToolsScreens.h"

#include "cmm/offline/ProtocolOffline.h"
#include "cmm/ui/DlgCmmMove.h"
#include "equipment/ui/DlgMetroIndVsLaser.h"

#include <QCheckBox>
#include <QLineEdit>

ScreenCatalog ToolsScreens() {
    return {
        {"CDlgCmmMove",
         []() -> QWidget* {
             // The dialog keeps the machine it moves until it closes.
             auto* cmm = new CProtocolOffline;
             cmm->Connect(1);
             cmm->MoveTo(-40.0f, 25.5f, -120.0f, 0.0f, 0);
             auto* dialog = new CDlgCmmMove(*cmm);
             // The dialog holds the machine by reference, so the offline CMM is deleted only from
             // the dialog's destroyed signal.
             QObject::connect(dialog, &QObject::destroyed, [cmm] { delete cmm; });
             dialog->findChild<QCheckBox*>("copy")->setChecked(true);
             dialog->findChild<QLineEdit*>("moveByX")->setText("300"); // beyond the limit: its icon shows
             // OnRead runs after the checkbox and X field are set, with those entries already in
             // place.
             dialog->OnRead();
             return dialog;
         }},
        {"CDlgMetroIndVsLaser", []() -> QWidget* { return new CDlgMetroIndVsLaser(nullptr); }},
    };
}
