/*
 * Builds the screen-shot entries for five document dialogs, each lambda making its dialog on
 * demonstration values. Where a dialog's constructor takes a document, a private holder base is
 * listed before the dialog base, so C++ constructs the document first and destroys it only after
 * the dialog. The smoothing holder also writes two weights into the document before the dialog is
 * constructed. The selection dialog instead uses a document local to its lambda, which lives only
 * until the lambda returns.
 */
#include "screens/DocumentDialogScreens.h"

#include "docdialogs/DlgFixCorrData.h"
#include "docdialogs/DlgImportFCD.h"
#include "docdialogs/DlgProperties.h"
#include "docdialogs/DlgSelectData.h"
#include "docdialogs/DlgSmoothing.h"
#include "document/DocumentCommands.h"
#include "document/OrvaneDoc.h"
#include "screens/DemoDocument.h"

#include <memory>

namespace {

// The demonstration document a dialog works on; a base that comes before the dialog.
struct DemoDocumentHolder {
    // Made in the member initializer, so it exists before any derived constructor or the dialog
    // base reads it.
    std::unique_ptr<COrvaneDoc> demo = CDemoDocument::Make();
};

// The smoothing window, with the weights it shows set before it reads them.
struct SmoothedDemoHolder : DemoDocumentHolder {
    SmoothedDemoHolder() {
        // Weights 40 and 15 for entries 1 and 2, written into the document the base has just made.
        CDocumentCommands::SetSmoothingWeight(*demo, 1, 40);
        CDocumentCommands::SetSmoothingWeight(*demo, 2, 15);
    }
};

// SmoothedDemoHolder is listed first, so its document and weights exist when CDlgSmoothing(*demo)
// runs, and the dialog is destroyed before the document.
class SmoothingShot : private SmoothedDemoHolder, public CDlgSmoothing {
public:
    SmoothingShot() : CDlgSmoothing(*demo) {}
};

// The properties of the demonstration document, whose template and fixture correction its two
// buttons open.
class PropertiesShot : private DemoDocumentHolder, public CDlgProperties {
public:
    PropertiesShot() : CDlgProperties(demo.get()) {}
};

CFixCorrData Fixture(double scale, const char* serial) {
    CFixCorrData data(1.2 * scale, -0.8 * scale, 0.35 * scale, 4.1 * scale, -2.6 * scale, 0.9 * scale);
    data.SetSerialNo(serial);
    return data;
}

} // namespace

ScreenCatalog DocumentDialogScreens() {
    return {
        {"CDlgProperties",
         [] {
             // The holder base has already made the demonstration document, and the setters then
             // fill in the fields the picture shows.
             auto* dialog = new PropertiesShot;
             dialog->SetCalibratorList({"M. Keller", "J. Brandt"});
             dialog->SetCalibrator("M. Keller");
             dialog->SetSerialNo("20211047");
             dialog->SetComments("Annual calibration after the Y-axis guide was replaced.");
             dialog->SetDevice("HP 5518A Laser");
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgFixCorrData",
         [] {
             // Made on its own, with no document behind it.
             auto* dialog = new CDlgFixCorrData;
             dialog->SetValues({1.2, -0.8, 0.35, 4.1, 0.9, -2.6});
             dialog->SetSerialNo("0815");
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgImportFCD",
         [] { return static_cast<QWidget*>(new CDlgImportFCD(Fixture(1.0, "0815"), Fixture(0.5, "0816"))); }},
        {"CDlgSelectData",
         [] {
             // Local to this lambda, so it is destroyed when the lambda returns.
             auto demo = CDemoDocument::Make();
             auto* dialog = new CDlgSelectData(CDocumentCommands::ReadSelection(*demo), 0);
             dialog->SetTitle("Select Data for Errormap Calculation...");
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgSmoothing", [] { return static_cast<QWidget*>(new SmoothingShot); }},
    };
}
