/*
 * Carries the document's error map commands. Calculate Error Map feeds the document's own map with
 * the lines its model uses. The export builds a fresh map through the factory in the options,
 * feeds it the export's lines and writes it as a ".cmp" or ".dat" file. Both paths run in the same
 * order: a refusal when ReadingsBeyondBound finds a stored reading, then the lines, then
 * SetDocumentInputs, then ComputeErrorMap. The dialog path adds the unmeasured-component question
 * and the file chooser before CreateCompFile2, and turns its three results into a returned path, a
 * message or silence.
 */
#include "errormap/ErrorMapCommands.h"

#include "document/FileChooser.h"
#include "document/OrvaneDoc.h"
#include "document/StepPlausibility.h"
#include "document/UpdateHints.h"
#include "errormap/ErrorMap.h"
#include "errormap/ErrorMapModels.h"
#include "errormap/VolCompTNK.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <cctype>

namespace {

using Target = CErrorMapCommands::Target;

// Without an event log in the context the text is dropped.
void Trace(const char* text) {
    if (fw::EventLog* log = fw::Context().eventLog)
        log->Trace(text);
}

// The axes of the map that the export builds, by model: X, Y, Z with their axis types, and
// whether the deflection line or the four lines of the column with X/Y flex come with them.
struct ExportAxes {
    // The axis types passed to the document when X, Y and Z are read for the export.
    enAxisType x, y, z;
    bool deflectionLine;
    bool columnLines;
};

// Models 0, 1, 6 and 7 use rigid X, Y and Z. Model 2 uses a deflected Y and model 3 a deflected Z,
// both with the deflection line. Model 8 uses the seven column lines. Any other model gives false,
// and ExportedLines then returns no lines.
bool ExportAxesOf(int model, ExportAxes& axes) {
    switch (model) {
    case 0:
    case 1:
    case 6:
    case 7:
        axes = {AT_RIGID, AT_RIGID, AT_RIGID, false, false};
        return true;
    case 2:
        axes = {AT_RIGID, AT_DEFLECTION, AT_RIGID, true, false};
        return true;
    case 3:
        axes = {AT_RIGID, AT_RIGID, AT_DEFLECTION, true, false};
        return true;
    case 8:
        // The three types go unread, since the column-line path reads its slots without a type.
        axes = {AT_NONE, AT_NONE, AT_NONE, false, true};
        return true;
    default:
        return false;
    }
}

// The document's lines that Calculate Error Map feeds into the map of a model.
std::vector<enAxis> CalculatedSlots(int model) {
    // Models 2 and 3 add the deflection line and model 8 the four column lines. Any other model
    // still feeds X, Y and Z, unlike the export, which feeds nothing for a model it does not know.
    std::vector<enAxis> slots = {AXIS_X, AXIS_Y, AXIS_Z};
    if (model == 2 || model == 3)
        slots.push_back(AXIS_D);
    if (model == 8)
        slots.insert(slots.end(), {AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2});
    return slots;
}

// A slot not listed here is dropped and feeds nothing.
void Feed(CErrorMap& map, enAxis slot, CAxisData axis) {
    switch (slot) {
    case AXIS_X:
        map.SetAxisDataX(std::move(axis));
        break;
    case AXIS_Y:
        map.SetAxisDataY(std::move(axis));
        break;
    case AXIS_Z:
        map.SetAxisDataZ(std::move(axis));
        break;
    case AXIS_D:
        map.SetAxisDataD(std::move(axis));
        break;
    case AXIS_X1:
        map.SetAxisDataX1(std::move(axis));
        break;
    case AXIS_X2:
        map.SetAxisDataX2(std::move(axis));
        break;
    case AXIS_Y1:
        map.SetAxisDataY1(std::move(axis));
        break;
    case AXIS_Y2:
        map.SetAxisDataY2(std::move(axis));
        break;
    default:
        break;
    }
}

} // namespace

// The last three characters decide, in any case: "OUT.CMP" is a VolComp file too.
Target CErrorMapCommands::TargetOf(const std::string& path) {
    // Only the last three characters count, so "file.CMP", "OUTCMP" and "x.xcmp" all give Cmp; a
    // path shorter than three characters gives Other.
    if (path.size() < 3)
        return Target::Other;
    std::string tail = path.substr(path.size() - 3);
    for (char& c : tail)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tail == "cmp")
        return Target::Cmp;
    if (tail == "dat")
        return Target::Dat;
    return Target::Other;
}

CErrorMapCommands::CErrorMapCommands() : CErrorMapCommands(Options{}) {}

CErrorMapCommands::CErrorMapCommands(Options options) : m_options(std::move(options)) {
    // Falls back to the program's models, so createMap is never empty when CreateCompFile2 calls
    // it.
    if (!m_options.createMap)
        m_options.createMap = &CreateErrorMap;
}

void CErrorMapCommands::SetDocumentInputs(CErrorMap& map, const COrvaneDoc& doc) {
    // The template is fetched once and read three times.
    const CCmmCalibrationTemplate calTemplate = doc.GetCalTemplate();
    map.SetOpticalOffsetData(calTemplate.GetOpticalOffsetData());
    map.SetFixtureCorrection(doc.GetFixCorrData());
    map.SetStdDeflection(calTemplate.GetStdDeflection());
    map.UseStdDeflections(calTemplate.IsStdDeflectionUsed());
    map.SetSerialNo(doc.GetCalInfo().GetCmmSerialNo());
}

bool CErrorMapCommands::OnUpdateCalibrationCalculateVolcomp(const COrvaneDoc& doc) {
    return doc.GetErrorMap() != nullptr;
}

int CErrorMapCommands::OnCalibrationCalculateVolcomp(COrvaneDoc& doc) {
    CErrorMap* map = doc.GetErrorMap();
    if (!map)
        return 0;
    // The lines are read before the check; a refused document feeds nothing, so the map keeps its
    // earlier inputs.
    const std::vector<MapLine> lines = CalculatedLines(doc);
    if (const std::string refusal = ReadingsBeyondBound(lines, ids::kStrMapNotCalculated); !refusal.empty()) {
        fw::MessageBox(refusal, fw::MB_ICONEXCLAMATION);
        return 0;
    }
    // The lines go in before SetDocumentInputs, and both before the computation.
    for (const MapLine& line : lines)
        Feed(*map, line.slot, line.axis);
    SetDocumentInputs(*map, doc);

    std::string message;
    if (!map->ComputeErrorMap(message)) {
        // An empty message: the model has told the operator itself.
        if (!message.empty())
            fw::MessageBox(message, fw::MB_ICONEXCLAMATION);
        return 0;
    }
    // Views hear of the map only after it has computed.
    doc.UpdateAllViews(hint::kErrorMapComputed);
    return 1;
}

int CErrorMapCommands::CreateCompFile2(const COrvaneDoc& doc, const std::string& path) const {
    Trace("Entered CreateCompFile");
    const int model = doc.GetCalTemplate().GetVolCompModel();
    // The export computes its own map from the factory; the document's map is neither fed nor
    // computed here.
    ErrorMapHook::Owner map = m_options.createMap(model);
    // A model the factory has no map for ends with 0 and no message here; ExportWithDialog then
    // says the file could not be exported.
    if (!map)
        return 0;
    if (model == 0 || model == 7)
        Trace("CreateCompFile() MOVINGTABLEFLEXNO");
    else if (model == 6)
        Trace("CreateCompFile() VCMCOLUMNFLEXNO");

    // The document handed to the export program is checked here too: no map is made from it.
    const std::vector<MapLine> lines = ExportedLines(doc);
    if (const std::string refusal = ReadingsBeyondBound(lines, ids::kStrCompFileNotWritten);
        !refusal.empty()) {
        fw::MessageBox(refusal, fw::MB_ICONEXCLAMATION);
        return 0;
    }
    for (const MapLine& line : lines)
        Feed(*map, line.slot, line.axis);
    SetDocumentInputs(*map, doc);

    Trace("CreateCompFile() COMPUTE ERROR MAP");
    std::string message;
    if (!map->ComputeErrorMap(message)) {
        if (!message.empty())
            fw::MessageBox(message, fw::MB_ICONHAND);
        return 0;
    }

    Trace("CreateCompFile() BEFORE CREATE COMP FILE");
    // The target is decided only after the map has computed, so a path with another extension
    // computes the map and then returns 0 without a word.
    switch (TargetOf(path)) {
    case Target::Cmp: {
        // The path check in the options decides how the writer treats a file already at the path.
        CVolCompTNK writer(m_options.pathCheck);
        writer.SetErrorMap(map.get());
        // A refused or failed write is no export; a file the operator kept is no failure either.
        if (writer.Write(path))
            return kWritten;
        // Declined is read only after a failed write, which separates a file the operator kept
        // from a real failure.
        return writer.Declined() ? kKept : kNotWritten;
    }
    case Target::Dat:
        // A map this program cannot make is no export, however plainly it says so.
        if (!m_options.datWriter) {
            fw::MessageBox(kDatNotSupported, fw::MB_ICONHAND);
            return 0;
        }
        // The writer's 1 or 0 is passed on as is, and these equal kWritten and kNotWritten.
        return m_options.datWriter(*map, path);
    case Target::Other:
        break;
    }
    return 0;
}

std::vector<CErrorMapCommands::MapLine> CErrorMapCommands::CalculatedLines(const COrvaneDoc& doc) {
    std::vector<MapLine> lines;
    // One line per slot, in the order CalculatedSlots gives them.
    for (enAxis slot : CalculatedSlots(doc.GetCalTemplate().GetVolCompModel()))
        lines.push_back({slot, doc.GetAxis(slot)});
    return lines;
}

std::vector<CErrorMapCommands::MapLine> CErrorMapCommands::ExportedLines(const COrvaneDoc& doc) {
    ExportAxes axes;
    // A model the export does not build yields no lines, and therefore no refusal from
    // ReadingsBeyondBound.
    if (!ExportAxesOf(doc.GetCalTemplate().GetVolCompModel(), axes))
        return {};
    if (axes.columnLines) {
        std::vector<MapLine> lines;
        for (enAxis slot : {AXIS_X, AXIS_Y, AXIS_Z, AXIS_X1, AXIS_X2, AXIS_Y1, AXIS_Y2})
            lines.push_back({slot, doc.GetAxis(slot)});
        return lines;
    }
    // X, Y and Z are read with the model's axis types; the deflection line is read without one.
    std::vector<MapLine> lines = {{AXIS_X, doc.GetAxis(AXIS_X, axes.x)},
                                  {AXIS_Y, doc.GetAxis(AXIS_Y, axes.y)},
                                  {AXIS_Z, doc.GetAxis(AXIS_Z, axes.z)}};
    if (axes.deflectionLine)
        lines.push_back({AXIS_D, doc.GetAxis(AXIS_D)});
    return lines;
}

// Stops at the first line with a stored finding and reports only that one. A finding with no
// neighbour (below zero) is a value beyond the bound; otherwise it is a change from the
// neighbouring step. The run number is shown counting from 1.
std::string CErrorMapCommands::ReadingsBeyondBound(const std::vector<MapLine>& lines, unsigned notDone) {
    for (const MapLine& line : lines) {
        const CStepPlausibility bound(line.axis);
        CStepPlausibility::Finding found;
        if (!bound.FindStored(found))
            continue;
        // The opening text is loaded only once a finding exists.
        const std::string opening = fw::LoadString(notDone);
        const char* const dir = found.dir == RUN_OUTWARD ? "out-run" : "in-run";
        const std::string value = bound.ValueText(found.type, found.value);
        if (found.neighbour < 0)
            return fw::FormatShown(fw::LoadString(ids::kStrStoredBeyondBound).c_str(), opening.c_str(),
                                   found.run + 1, CErrorMap::SlotLabel(line.slot), value.c_str(), found.step,
                                   dir, found.position, CStepPlausibility::kCause);
        return fw::FormatShown(fw::LoadString(ids::kStrStoredChange).c_str(), opening.c_str(), found.run + 1,
                               CErrorMap::SlotLabel(line.slot), value.c_str(), found.step, dir,
                               found.position, found.change, found.neighbour, found.travel,
                               fw::LoadString(ids::kStrStepChangeCause).c_str());
    }
    return {};
}

std::string CErrorMapCommands::ExportRefusal(const COrvaneDoc& doc) {
    // Checks the same lines the export would feed, so the refusal matches what CreateCompFile2
    // would say.
    return ReadingsBeyondBound(ExportedLines(doc), ids::kStrCompFileNotWritten);
}

bool CErrorMapCommands::OnUpdateFileExportVolcomp(const COrvaneDoc& doc) {
    return doc.GetErrorMap() != nullptr && doc.GetWizard6d() == nullptr;
}

std::string CErrorMapCommands::ExportFolder(const COrvaneDoc& doc) {
    const std::string root = COrvaneDoc::DataRoot();
    // The base name comes from the operator or the controller: it may only name one folder.
    const std::string named = COrvaneDoc::AutomaticFolder(root, doc.GetCalInfo().GetFileBaseName());
    // When AutomaticFolder gives no folder for the base name, the export opens in the data root.
    const std::string folder = named.empty() ? root : named;
    // A folder that cannot be made shows up when the file is written.
    fw::Paths::MakeFolders(folder);
    return folder;
}

std::string CErrorMapCommands::OnFileExportVolcompCmp(COrvaneDoc& doc, CFileChooser& chooser) const {
    // Filter index 1 proposes ".cmp" and index 2 ".dat"; the format itself comes from the
    // extension of the chosen path.
    return ExportWithDialog(doc, chooser, 1);
}

std::string CErrorMapCommands::OnFileExportVolcompDat(COrvaneDoc& doc, CFileChooser& chooser) const {
    return ExportWithDialog(doc, chooser, 2);
}

std::vector<std::string> CErrorMapCommands::UnmeasuredComponents(const COrvaneDoc& doc) {
    // Indexed by data type, so the order of the names has to follow enDataType.
    static const char* const kTypes[kNoOfDataTypes] = {
        "Linear", "Horizontal Straightness", "Vertical Straightness", "Roll", "Pitch", "Yaw"};
    std::vector<std::string> names;
    for (enAxis slot : {AXIS_X, AXIS_Y, AXIS_Z}) {
        const CAxisData axis = doc.GetAxis(slot);
        const CRunStatus status = axis.GetRunStatus();
        // An empty outward run 0 marks every data type of that axis unmeasured, whatever its run
        // status says.
        const bool none = axis.IsEmpty(0, RUN_OUTWARD);
        for (int type = 0; type < kNoOfDataTypes; ++type) {
            bool used = false;
            for (int run = 0; run < CRunStatus::GetMaxRuns() && !none; ++run)
                used = used || status.IsUsedInEM(run, type);
            if (!used)
                names.push_back(std::string(CErrorMap::SlotLabel(slot)) + " " + kTypes[type]);
        }
    }
    return names;
}

bool CErrorMapCommands::ConfirmUnmeasured(const COrvaneDoc& doc) {
    const std::vector<std::string> names = UnmeasuredComponents(doc);
    if (names.empty())
        return true;
    std::string list;
    for (const std::string& name : names)
        list += "   " + name + "\n";
    // Only a Yes goes on; No or closing the box stops the export.
    return fw::MessageBox(fw::Format(kUnmeasuredQuestion, list.c_str()),
                          fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES;
}

std::string CErrorMapCommands::ExportWithDialog(COrvaneDoc& doc, CFileChooser& chooser,
                                                int filterIndex) const {
    // The refusal is told before any question, and the question comes before the dialog, so a
    // refused document never reaches the file chooser.
    if (const std::string refusal = ExportRefusal(doc); !refusal.empty()) {
        fw::MessageBox(refusal, fw::MB_ICONEXCLAMATION);
        return {};
    }
    if (!ConfirmUnmeasured(doc))
        return {};
    CFileChooser::Request request;
    request.title = fw::LoadString(ids::kStrExportVolCompTitle);
    request.okButtonText = fw::LoadString(ids::kStrExportButton);
    request.filter = fw::LoadString(ids::kStrVolCompCmpDatFilter);
    request.filterIndex = filterIndex;
    request.defaultExt = fw::LoadString(filterIndex == 2 ? ids::kStrDatExtension : ids::kStrCmpExtension);
    request.initialFolder = ExportFolder(doc);
    request.initialName = fw::Paths::RecordName(doc.GetCalInfo().GetFileBaseName());
    std::string path;
    // A cancelled dialog or an empty path ends silently.
    if (!chooser.ChooseFile(request, path) || path.empty())
        return {};
    const int result = CreateCompFile2(doc, path);
    if (result == kWritten)
        return path;
    // kKept ends silently. kNotWritten adds this general message even after CreateCompFile2 has
    // told its own.
    if (result != kKept)
        fw::MessageBox(ids::kStrVolCompNotExported, fw::MB_ICONHAND);
    return {};
}
