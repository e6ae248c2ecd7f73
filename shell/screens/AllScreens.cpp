#include "shell/screens/AllScreens.h"

#include "bridge/ui/BridgeScreens.h"
#include "docdialogs/DocumentDialogScreens.h"
#include "docdialogs/TemplateScreens.h"
#include "errormap/ui/ErrorMapScreens.h"
#include "instruments/ui/EquipmentScreens.h"
#include "runs/ui/WizardScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "shell/OptionsScreens.h"
#include "views/GraphScreens.h"
#include "views/Laser1DScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), GraphScreens(), Laser1DScreens(),
                               EquipmentScreens(), OptionsScreens(), TemplateScreens(),
                               DocumentDialogScreens(), ErrorMapScreens(), BridgeScreens(), WizardScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
