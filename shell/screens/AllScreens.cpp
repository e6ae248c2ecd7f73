#include "shell/screens/AllScreens.h"

#include "docdialogs/DocumentDialogScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MessageBoxScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), ControlScreens(), DocumentDialogScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
