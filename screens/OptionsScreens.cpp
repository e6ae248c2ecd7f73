/*
 * Lists the Options sheet, made only when the context has application data, and the notification
 * page, shown for one host name at a fixed size.
 */
#include "screens/OptionsScreens.h"

#include "app/ui/PpNotifications.h"
#include "app/ui/PsOptions.h"
#include "framework/core/AppContext.h"

ScreenCatalog OptionsScreens() {
    return {
        {"CPsOptions",
         []() -> QWidget* {
             // Without appData the entry returns nullptr, which the tool reports as not made.
             CAppData* app = fw::Context().appData;
             return app ? new CPsOptions(*app) : nullptr;
         }},
        {"CPpNotifications",
         []() -> QWidget* {
             auto* page = new CPpNotifications;
             page->Show("lab-pc");
             page->resize(620, 240);
             return page;
         }},
    };
}
