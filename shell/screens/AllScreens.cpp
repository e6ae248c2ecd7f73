#include "shell/screens/AllScreens.h"

#include "shell/MessageBoxScreens.h"
#include "views/GraphScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part : {MessageBoxScreens(), GraphScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
