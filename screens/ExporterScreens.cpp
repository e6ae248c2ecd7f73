/*
 * Lists the export program's dialog, made with no arguments.
 */
#include "screens/ExporterScreens.h"

#include "exporter/ui/OrvportDlg.h"

ScreenCatalog ExporterScreens() {
    return {{"COrvportDlg", [] { return static_cast<QWidget*>(new COrvportDlg); }}};
}
