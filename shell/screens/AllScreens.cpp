/*
 * Gathers every module's list of screens into one catalog, in the fixed order given below.
 */
#include "shell/screens/AllScreens.h"

#include "bridge/ui/BridgeScreens.h"
#include "docdialogs/DocumentDialogScreens.h"
#include "docdialogs/TemplateScreens.h"
#include "errormap/ui/ErrorMapScreens.h"
#include "exporter/ui/ExporterScreens.h"
#include "instruments/ui/EquipmentScreens.h"
#include "runs/ui/AxisMeasScreens.h"
#include "runs/ui/Calibration6dScreens.h"
#include "runs/ui/WizardScreens.h"
#include "shell/ControlScreens.h"
#include "shell/MenuScreens.h"
#include "shell/MessageBoxScreens.h"
#include "shell/OptionsScreens.h"
#include "shell/ToolsScreens.h"
#include "views/DataCollScreens.h"
#include "views/DocumentViewScreens.h"
#include "views/GraphScreens.h"
#include "views/Laser1DScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    // Each part is copied out of the initializer list and then appended. The result keeps the
    // list's order, with the message-box screens first and the menu screens last, and nothing is
    // de-duplicated.
    for (ScreenCatalog part :
         {MessageBoxScreens(),     ControlScreens(),       GraphScreens(),    Laser1DScreens(),
          EquipmentScreens(),      OptionsScreens(),       ToolsScreens(),    TemplateScreens(),
          DocumentDialogScreens(), ErrorMapScreens(),      BridgeScreens(),   ErrorMapViewScreens(),
          TableViewScreens(),      ReportViewScreens(),    AxisMeasScreens(), DataCollScreens(),
          WizardScreens(),         Calibration6dScreens(), ExporterScreens(), MenuScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
