#include "shell/screens/AllScreens.h"

#include "docdialogs/TemplateScreens.h"
#include "errormap/ui/ErrorMapScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "views/GraphScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), GraphScreens(), TemplateScreens(), ErrorMapScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
