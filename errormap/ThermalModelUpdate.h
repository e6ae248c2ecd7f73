#pragma once

#include "document/FileChooser.h"

#include <functional>
#include <string>

class CCMMCtrl;
class COrvaneDoc;

// Update Thermal Model: the temperatures stored with the measured runs go into the controller's
// thermal model. A connected Brenmoor controller receives the mean material temperatures per axis,
// error kind and sensor through the Brenmoor thermal-value tables on its lent port; for any other
// controller the operator picks a Serv or Corrdata file of the controller software, which is
// rewritten with the means and written beside the calibration document.
class CThermalModelUpdate {
public:
    // The configured CMM driver, or null.
    using ControllerSource = std::function<CCMMCtrl*()>;

    // With the CMM driver of the application's equipment manager.
    CThermalModelUpdate();
    explicit CThermalModelUpdate(ControllerSource controller);

    // Enabled when the document has an error map and a Brenmoor driver, if that is the one, is
    // connected.
    bool IsEnabled(const COrvaneDoc& doc) const;
    // 1 when the values were sent or the updated file was written; 0 when cancelled or refused, the
    // operator having been told why it was refused.
    int OnToolsCmmUpdateInitialTempValues(const COrvaneDoc& doc, CFileChooser& chooser) const;

    // The updated file's path: the document's file name replaced by name; empty without a path.
    static std::string OutputPath(const COrvaneDoc& doc, const std::string& name);
    static CFileChooser::Request ModelFileRequest();

    static constexpr const char* kMissingData =
        "Unable to update the temp values because there is missing measurement data";
    static constexpr const char* kReinitialise =
        "Select OK when the controller has finished it's re-initialization cycle";
    static constexpr const char* kNoDocumentPath =
        "The calibration document has not been saved yet.\nPlease save it first: the updated file is "
        "written beside it.";

private:
    int UpdateBrenmoor(const COrvaneDoc& doc, CCMMCtrl& cmm) const;
    int UpdateFile(const COrvaneDoc& doc, CFileChooser& chooser) const;

    ControllerSource m_controller;
};
