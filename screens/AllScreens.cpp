#include "screens/AllScreens.h"

#include "screens/AxisMeasScreens.h"
#include "screens/BridgeScreens.h"
#include "screens/Calibration6dScreens.h"
#include "screens/ControlScreens.h"
#include "screens/DataCollScreens.h"
#include "screens/DocumentDialogScreens.h"
#include "screens/DocumentViewScreens.h"
#include "screens/EquipmentScreens.h"
#include "screens/ErrorMapScreens.h"
#include "screens/ExporterScreens.h"
#include "screens/GraphScreens.h"
#include "screens/Laser1DScreens.h"
#include "screens/MenuScreens.h"
#include "screens/MessageBoxScreens.h"
#include "screens/OptionsScreens.h"
#include "screens/TemplateScreens.h"
#include "screens/ToolsScreens.h"
#include "screens/WizardScreens.h"

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part :
         {MessageBoxScreens(), ControlScreens(), GraphScreens(), Laser1DScreens(), EquipmentScreens(),
          OptionsScreens(), ToolsScreens(), TemplateScreens(), DocumentDialogScreens(), ErrorMapScreens(),
          BridgeScreens(), ErrorMapViewScreens(), TableViewScreens(), ReportViewScreens(), AxisMeasScreens(),
          DataCollScreens(), WizardScreens(), Calibration6dScreens(), ExporterScreens(), MenuScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
