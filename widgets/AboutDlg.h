#pragma once

#include <QDialog>

#include <string>

// The About box: the program's version texts, the computer and the user it runs for, and the
// legal notice.
class CAboutDlg : public QDialog {
public:
    // The version texts built into the program.
    static constexpr const char* kComments = "Orvane CMM calibration suite";
    static constexpr const char* kInternalName = "Orvane";
    static constexpr const char* kFileVersion = "1.0.0.1";
    static constexpr const char* kPlatform = " for Linux";
#ifdef NDEBUG
    static constexpr const char* kSpecialBuild = "Release";
#else
    static constexpr const char* kSpecialBuild = "Debug";
#endif

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    static std::string ComputerName();
    static std::string UserName();
};
