/*
 * Lists the message boxes and small dialogs that are photographed. Box builds each CDlgMessageBox
 * entry, and the other dialogs come from their own lambdas. Box captures its arguments by value,
 * so each call of an entry's create makes a fresh box from the stored text and flags.
 */
#include "screens/MessageBoxScreens.h"

#include "errormap/SerialCheck.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "widgets/AboutDlg.h"
#include "widgets/DlgAbortableWait.h"
#include "widgets/DlgInput.h"
#include "widgets/DlgMessage.h"
#include "widgets/DlgMessageBox.h"

using namespace fw;

namespace {

// A timeout of 0 means no countdown, and disable is only passed on to SetTimeout.
ScreenEntry Box(const std::string& name, const std::string& text, unsigned style, unsigned timeout = 0,
                bool disable = false) {
    return {name, [=]() -> QWidget* {
                // MB_NO_SOUND is or-ed into every style given; the caption is empty.
                auto* box = new CDlgMessageBox(nullptr, text, "", style | MB_NO_SOUND, 0);
                // Only the countdown entry passes a timeout, 10, with disable left false.
                if (timeout > 0)
                    box->SetTimeout(timeout, disable);
                return box;
            }};
}

} // namespace

ScreenCatalog MessageBoxScreens() {
    ScreenCatalog c;
    c.push_back(Box("CDlgMessageBox",
                    "The data collection wizard is currently open.\nAre you sure to exit Orvane?",
                    MB_YESNO | MB_ICONEXCLAMATION));
    c.push_back(Box("CDlgMessageBox_YesToAll",
                    "The file \"X-Axis Linear.ovd\" already exists.\nDo you want to replace it?",
                    MB_YESNO | MB_YES_TO_ALL | MB_NO_TO_ALL | MB_DONT_ASK_AGAIN | MB_ICONQUESTION));
    // The serial-check question filled with two demonstration serial numbers; MB_DEFBUTTON2 makes
    // the second of Yes and No the default.
    c.push_back(Box("CDlgMessageBox_DefaultNo",
                    Format(CSerialCheck::kMapQuestion, "DEMO-0815", "M-4711-0815"),
                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    // A countdown of 10 on an OK/Cancel box that also offers not to display it again.
    c.push_back(Box("CDlgMessageBox_Countdown",
                    "The run starts in 10 seconds.\nPress Cancel to set the machine up first.",
                    MB_OKCANCEL | MB_ICONINFORMATION | MB_DONT_DISPLAY_AGAIN, 10));
    c.push_back(Box("CDlgMessageBox_Error",
                    "The following error has been reported by the CMM controller:\n\n"
                    "Axis Z: following error limit exceeded. The machine has been stopped; check the "
                    "axis for obstructions, clear the error on the controller and home the machine again "
                    "before you continue with the calibration run.",
                    MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_HELP | MB_RIGHT_ALIGN));
    c.push_back({"CDlgMessage", []() -> QWidget* {
                     return new CDlgMessage("Changing paper orientation for default printer to landscape.\n"
                                            "Please wait...");
                 }});
    c.push_back({"CDlgAbortableWait", []() -> QWidget* {
                     return new CDlgAbortableWait("Please wait while the machine is homing...");
                 }});
    c.push_back({"CDlgInput", []() -> QWidget* {
                     auto* dialog = new CDlgInput;
                     // Prompt and value are set directly as members before the tool shows the
                     // dialog.
                     dialog->m_strPrompt = "Please enter the TCP/IP address of the controller:";
                     dialog->m_strValue = "192.168.1.20";
                     return dialog;
                 }});
    c.push_back({"CAboutDlg", []() -> QWidget* { return new CAboutDlg; }});
    return c;
}
