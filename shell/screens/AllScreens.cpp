#include "shell/screens/AllScreens.h"

#include "bridge/ui/BridgeScreens.h"
#include "docdialogs/TemplateScreens.h"
#include "errormap/ui/ErrorMapScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "views/GraphScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), GraphScreens(), TemplateScreens(),
                               ErrorMapScreens(), BridgeScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
