#include "shell/screens/AllScreens.h"

#include "instruments/ui/EquipmentScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "shell/OptionsScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), EquipmentScreens(), OptionsScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
