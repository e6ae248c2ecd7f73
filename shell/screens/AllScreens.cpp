#include "shell/screens/AllScreens.h"

#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"
#include "views/Laser1DScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), Laser1DScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
