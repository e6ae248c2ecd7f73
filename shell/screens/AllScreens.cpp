#include "shell/screens/AllScreens.h"

#include "bridge/ui/BridgeScreens.h"
#include "docdialogs/DocumentDialogScreens.h"
#include "docdialogs/TemplateScreens.h"
#include "errormap/ui/ErrorMapScreens.h"
#include "instruments/ui/EquipmentScreens.h"
#include "runs/ui/Calibration6dScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "shell/OptionsScreens.h"
#include "views/GraphScreens.h"
#include "views/Laser1DScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part :
         {MessageBoxScreens(), ControlScreens(), GraphScreens(), Laser1DScreens(), EquipmentScreens(),
          OptionsScreens(), TemplateScreens(), DocumentDialogScreens(), ErrorMapScreens(), BridgeScreens(),
          Calibration6dScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
