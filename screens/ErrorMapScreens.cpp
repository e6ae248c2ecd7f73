#include "screens/ErrorMapScreens.h"

#include "document/OrvaneDoc.h"
#include "errormap/ui/DlgVolcompCorrect.h"

ScreenCatalog ErrorMapScreens() {
    return {
        {"CDlgVolcompCorrect",
         [] {
             // The dialog reads the document only on OK; this one lives as long as the dialog.
             auto* doc = new COrvaneDoc();
             auto* dialog = new CDlgVolcompCorrect(*doc);
             QObject::connect(dialog, &QObject::destroyed, [doc] { delete doc; });
             return static_cast<QWidget*>(dialog);
         }},
    };
}
