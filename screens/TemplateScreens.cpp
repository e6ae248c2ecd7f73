/*
 * Gives the screen-shot catalog one named factory per template-editor dialog, each building its
 * dialog with new on a demonstration calibration template. DemoTemplate fills header fields and
 * table rows, rebuilds the template from them and then adds parameter maps, optical offsets and
 * standard deflections, giving a fresh copy on every call. DemoFolder writes one such copy to a
 * temporary folder, once, so the comparison dialog has a file to list.
 */
#include "screens/TemplateScreens.h"

#include "docdialogs/DlgAdvancedParameters.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "docdialogs/DlgCompareTemplate.h"
#include "docdialogs/DlgMeasOrder.h"
#include "docdialogs/DlgOpticalOffsets.h"
#include "docdialogs/DlgStdDeflectionPars.h"
#include "docdialogs/TemplateBuilder.h"
#include "docdialogs/TemplateFields.h"
#include "docdialogs/TemplateNaming.h"
#include "docdialogs/TemplateTable.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/RecordFile.h"
#include "framework/core/Paths.h"

#include <memory>

namespace {

// A vertical bridge with a measured flexible Y axis, 1200 x 700 x 500 mm.
CCmmCalibrationTemplate DemoTemplate() {
    // Fields and rows are filled first and only then turned into the template by
    // TemplateBuilder::Rebuild, so any change to the rows must come before that call.
    CCmmCalibrationTemplate calTemplate;
    CTemplateTable table;
    table.Build(2, 1, calTemplate);
    CTemplateFields fields;
    fields.model = 2;
    fields.tempModel = 1;
    fields.family = "Delta";
    fields.configuration = "Bridge";
    fields.creator = "M. Keller";
    fields.comments = "Demonstration template";
    fields.vmax = "520.00";
    fields.maxAccel = "2000.00";
    fields.SetModelDefaults();
    // One {positive, negative} pair per table row, read by index in the loop below: rows 0, 1 and
    // 2 get 1200, 500 and 700 with 0 as the negative limit, so the table must have no more than
    // three rows.
    const char* limits[][2] = {{"1200", "0"}, {"500", "0"}, {"700", "0"}};
    for (int i = 0; i < table.Count(); ++i) {
        CTemplateTable::Row& row = table.Rows()[i];
        row[CTemplateTable::kRoll] = i == 0 ? "Auxiliary" : "Levels";
        row[CTemplateTable::kSmooth] = "No";
        row[CTemplateTable::kW0] = "100";
        row[CTemplateTable::kW1] = std::string("0");
        row[CTemplateTable::kW2] = std::string("0");
        row[CTemplateTable::kPosLimit] = limits[i][0];
        row[CTemplateTable::kNegLimit] = limits[i][1];
    }
    std::vector<std::string> creators;
    std::string message;
    TemplateBuilder::Rebuild(fields, TemplateNaming::Description(fields, table, "Tuesday, December 15, 2026"),
                             table, calTemplate, creators, message);
    // The parameter maps are assigned after the rebuild, so these are the last values written to
    // them, whatever the builder put there.
    calTemplate.GetParMapAlign() = {{"SPEED", "50"}, {"PROBE", "OFF"}};
    calTemplate.GetParMapCal() = {{"SPEED", "100"}, {"FILTER", "3"}};
    COpticalOffsetData offsets;
    offsets.SetAdapterDescription("Standard optics adapter");
    offsets.SetOffsetData(12.5, 1);
    offsets.SetOffsetData(-3.25, 14);
    calTemplate.SetOpticalOffsetData(offsets);
    CStdDeflection deflection;
    deflection.SetParameter(0, 1, 1.2345e-5);
    deflection.SetParameter(4, 2, -3.1e-7);
    calTemplate.SetStdDeflection(deflection);
    return calTemplate;
}

// The demonstration template in a folder of its own, for the comparison's file list.
std::string DemoFolder() {
    // A function-local static set by a lambda: the folder is made and the file written once, on
    // the first call, and every later call returns the same path without touching the disk.
    static const std::string folder = [] {
        const std::string path = fw::Paths::Join(fw::Paths::TempFolder(), "TemplateScreens");
        fw::Paths::MakeFolders(path);
        doc::WriteRecordFile(fw::Paths::Join(path, "Delta-Bridge-LTC-12- 7- 5.cct"), DemoTemplate());
        return path;
    }();
    return folder;
}

} // namespace

ScreenCatalog TemplateScreens() {
    return {
        {"CDlgCmmCalibrationTemplate",
         [] {
             auto* dialog = new CDlgCmmCalibrationTemplate;
             dialog->SetTemplate(DemoTemplate());
             dialog->SetCreatorList({"M. Keller", "A. Brandt"});
             return static_cast<QWidget*>(dialog);
         }},
        // As Create opens it: no axis yet.
        {"CDlgCmmCalibrationTemplate_New",
         [] {
             auto* dialog = new CDlgCmmCalibrationTemplate;
             dialog->SetCreatorList({"M. Keller", "A. Brandt"});
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgMeasOrder",
         [] {
             // The dialog orders a template it does not own: the template lives with the dialog.
             auto calTemplate = std::make_shared<CCmmCalibrationTemplate>(DemoTemplate());
             auto* dialog = new CDlgMeasOrder(calTemplate.get());
             // The lambda holds a copy of the shared pointer, and Qt keeps that lambda until the
             // dialog's destroyed signal has fired, so the template outlives the dialog that
             // points at it.
             QObject::connect(dialog, &QObject::destroyed, [calTemplate] {});
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgAdvancedParameters",
         [] {
             auto calTemplate = std::make_shared<CCmmCalibrationTemplate>(DemoTemplate());
             auto* dialog = new CDlgAdvancedParameters;
             // Same lifetime hold as above: the dialog gets pointers into the two maps of the
             // shared template, which the connected lambda keeps alive.
             dialog->SetMaps(&calTemplate->GetParMapAlign(), &calTemplate->GetParMapCal());
             QObject::connect(dialog, &QObject::destroyed, [calTemplate] {});
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgOpticalOffsets",
         [] {
             auto* dialog = new CDlgOpticalOffsets;
             dialog->SetOffsetData(DemoTemplate().GetOpticalOffsetData());
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgStdDeflectionPars",
         [] {
             auto* dialog = new CDlgStdDeflectionPars;
             dialog->SetStdDeflection(DemoTemplate().GetStdDeflection());
             return static_cast<QWidget*>(dialog);
         }},
        {"CDlgCompareTemplate",
         [] {
             auto* dialog = new CDlgCompareTemplate;
             tagCMMLIMITS limits;
             // The limits 700.5, 1201.0 and 500.2 lie within about a millimetre of the
             // demonstration template's 700, 1200 and 500, and the X velocity 520.4 lies near its
             // 520.00 field, giving the comparison near but unequal values to show.
             limits.xPlus = 700.5f;
             limits.yPlus = 1201.0f;
             limits.zPlus = 500.2f;
             tagCMMAXES vel, accel;
             vel.x = 520.4f;
             accel.x = 2000.0f;
             dialog->SetCmm(limits, vel, accel, 1);
             dialog->SetTemplateFolder(DemoFolder());
             return static_cast<QWidget*>(dialog);
         }},
    };
}
