#pragma once

#include "document/FileChooser.h"

#include <functional>
#include <string>

class CCMMCtrl;

// The tools that move compensation maps and controller constants between a file and the connected
// Kavor or Brenmoor controller (the Kavor TCP/IP and distributed drivers are Kavor drivers). The
// transfer is done by the compensation-map components on the controller's own port, which the CMM
// driver lends them for the command. A map or constants for a machine of another serial number go
// only when the operator says so. Each command returns 1 when it did its transfer and 0 when it
// was cancelled or failed, the operator having been told why it failed.
class CControllerTransfer {
public:
    // The configured CMM driver, or null.
    using ControllerSource = std::function<CCMMCtrl*()>;
    // The serial number of the open calibration document (empty: none to compare).
    using DocumentSerial = std::function<std::string()>;

    // With the CMM driver of the application's equipment manager.
    CControllerTransfer();
    explicit CControllerTransfer(ControllerSource controller, DocumentSerial documentSerial = {});

    // The four commands are enabled when the driver is a Kavor or Brenmoor driver and connected.
    bool IsEnabled() const;

    int OnToolsCmmDownloadCompfile(CFileChooser& chooser) const;
    int OnToolsCmmUploadCompfile(CFileChooser& chooser) const;
    int OnToolsCmmDownloadConstants(CFileChooser& chooser) const;
    int OnToolsCmmUploadConstants(CFileChooser& chooser) const;

    // The controller configuration file sent with a QMX map: "<program files>/Maintix/kmcfg.104"
    // for an ELVAN machine, else ".../kmcfg.101".
    static std::string ControllerConfigFile(bool elvan);

    // The dialog of the compensation file, open or save, with the comp-file type's filter chosen.
    static CFileChooser::Request CompFileRequest(bool open);
    // The dialog of a Brenmoor configuration file.
    static CFileChooser::Request ConfigFileRequest(bool open);

    static constexpr const char* kElvanQuestion = "Is this an ELVAN machine";

private:
    enum class Kind { None, Kavor, Brenmoor };
    CCMMCtrl* Controller(Kind& kind) const;
    int TransferConstants(CFileChooser& chooser, bool download) const;

    ControllerSource m_controller;
    DocumentSerial m_documentSerial;
};
