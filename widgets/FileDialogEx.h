#pragma once

#include <QFileDialog>

class QFontMetrics;

// The program's file dialog: Qt's own dialog (the same on every desktop), whose OK button can
// carry a text of its own ("Import", "Export" ...).
class CFileDialogEx : public QFileDialog {
    Q_OBJECT
public:
    // Flags of the file dialog that the program uses.
    enum Flag : unsigned {
        kOverwritePrompt = 0x2,
        kAllowMultiSelect = 0x200,
        kPathMustExist = 0x800,
        kFileMustExist = 0x1000,
    };

    // filter is written "description|patterns|...||".
    CFileDialogEx(bool open, const QString& defaultExtension = {}, const QString& fileName = {},
                  unsigned flags = kOverwritePrompt, const QString& filter = {}, QWidget* parent = nullptr);

    // An empty text keeps the dialog's own.
    void SetWindowTextButtonOK(const QString& text);
    // What the file list's date column needs to show a date and time whole.
    static int DateColumnWidth(const QFontMetrics& metrics);
};
