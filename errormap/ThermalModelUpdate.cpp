/*
 * Carries out the thermal-model update in one of two ways, chosen by the driver that m_controller
 * returns. For a Brenmoor driver, UpdateBrenmoor checks that every axis and error kind has
 * complete runs and fills one thermal-value table per axis. It then borrows the port, confirms the
 * serial number and downloads the tables. For any other driver, UpdateFile reads a chosen model
 * file, rewrites it with CThermalModelFile and writes the result beside the document. Refusals are
 * shown through RefuseMapTool.
 */
#include "errormap/ThermalModelUpdate.h"

#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/MapComponent.h"
#include "errormap/MapToolSupport.h"
#include "errormap/PortLoan.h"
#include "errormap/SerialCheck.h"
#include "errormap/ThermalModelFile.h"
#include "errormap/ThermalReadings.h"
#include "framework/core/AppContext.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"

#include <array>
#include <cstdint>

namespace {

// The linear error's table holds the reference temperature, not a measured one.
constexpr double kReferenceTemperature = 20.0;

} // namespace

// The source is called on each use, so a driver changed after construction is seen.
CThermalModelUpdate::CThermalModelUpdate() : m_controller(&ConnectedController) {}

CThermalModelUpdate::CThermalModelUpdate(ControllerSource controller) : m_controller(std::move(controller)) {}

bool CThermalModelUpdate::IsEnabled(const COrvaneDoc& doc) const {
    if (!doc.GetErrorMap())
        return false;
    // Once a map exists, the command stays enabled without a source or with a driver that is not
    // Brenmoor. Only a Brenmoor driver has to be connected.
    auto* brenmoor = dynamic_cast<CProtocolBrenmoor*>(m_controller ? m_controller() : nullptr);
    return !brenmoor || brenmoor->IsConnected() != 0;
}

int CThermalModelUpdate::OnToolsCmmUpdateInitialTempValues(const COrvaneDoc& doc,
                                                           CFileChooser& chooser) const {
    CCMMCtrl* cmm = m_controller ? m_controller() : nullptr;
    if (dynamic_cast<CProtocolBrenmoor*>(cmm))
        return UpdateBrenmoor(doc, *cmm);
    return UpdateFile(doc, chooser);
}

std::string CThermalModelUpdate::OutputPath(const COrvaneDoc& doc, const std::string& name) {
    const std::string& path = doc.GetPathName();
    // Only '/' counts as a separator. For example, /data/cal.doc with Corrdata.txt gives
    // /data/Corrdata.txt, and a path with no slash gives empty.
    const size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1) + name;
}

CFileChooser::Request CThermalModelUpdate::ModelFileRequest() {
    CFileChooser::Request r;
    r.title = "Read Thermal Model (Serv/Corrdata) File";
    r.filter = "Serv Files (*.stp) | *.stp|QmxElvan.Asc (*.Asc)|*.Asc|Corrdata Files (*.txt)|*.txt|";
    r.defaultExt = "stp";
    r.open = true;
    r.fileMustExist = true;
    return r;
}

int CThermalModelUpdate::UpdateBrenmoor(const COrvaneDoc& doc, CCMMCtrl& cmm) const {
    const CThermalReadings readings(doc);
    // Every axis and kind needs at least one complete run before anything is created, because each
    // mean below divides by that run count.
    for (int axis = 0; axis < CThermalReadings::kAxes; ++axis)
        for (int kind = 0; kind < CThermalReadings::kKinds; ++kind)
            if (readings.CompleteRuns(axis, kind).empty())
                return RefuseMapTool(kMissingData, fw::MB_ICONINFORMATION);

    CMapComponent brenmoor;
    if (!brenmoor.CreateOrTell("BrenmoorVolcomp.BrenmoorMap", kBrenmoorMapServer))
        return 0;
    std::array<CMapComponent, CThermalReadings::kAxes> tables;
    for (int axis = 0; axis < CThermalReadings::kAxes; ++axis) {
        if (!tables[axis].CreateOrTell("BrenmoorVolcomp.TempValues", kBrenmoorMapServer))
            return 0;
        for (int kind = 0; kind < CThermalReadings::kKinds; ++kind) {
            const double runs = double(readings.CompleteRuns(axis, kind).size());
            for (int sensor = 1; sensor <= CThermalReadings::kSensors; ++sensor) {
                // Kind 0 takes the reference temperature instead of a mean. Otherwise, a sum of
                // 61.5 over 3 runs sends 20.5.
                const double value =
                    kind == 0 ? kReferenceTemperature : readings.Sum(axis, kind, sensor) / runs;
                if (!tables[axis].Send("SetValue", {fw::Variant(int16_t(kind)), fw::Variant(int16_t(sensor)),
                                                    fw::Variant(value)}))
                    return 0;
            }
        }
    }

    // The checks short-circuit. A zero port, a No to the mismatch question or a failed Begin
    // returns 0 before the component is given the port or anything is downloaded.
    CPortLoan loan(cmm);
    if (loan.Port() == 0 ||
        !CSerialCheck::MayBeSent(cmm, doc.GetCalInfo().GetCmmSerialNo(),
                                 CSerialCheck::kTemperaturesQuestion) ||
        !loan.Begin())
        return 0;
    if (!brenmoor.Put("CommPort", {fw::Variant(int16_t(loan.Port()))}))
        return 0;
    // The three tables go in X, Y, Z order. On failure, the component's error text is appended
    // when it has one.
    if (!brenmoor.Try("DownLoadTempValues", {fw::Variant(tables[0].Object()), fw::Variant(tables[1].Object()),
                                             fw::Variant(tables[2].Object())})) {
        std::string text = "The temperature values could not be sent to the controller.";
        if (!brenmoor.ErrorText().empty())
            text += "\n\n" + brenmoor.ErrorText();
        return RefuseMapTool(text);
    }
    // The box keeps the operator until OK is pressed after the controller has re-initialised.
    fw::MessageBox(kReinitialise, fw::MB_ICONINFORMATION);
    return 1;
}

int CThermalModelUpdate::UpdateFile(const COrvaneDoc& doc, CFileChooser& chooser) const {
    // A placeholder name only tests that the document has a directory, before the operator is
    // asked to choose a file.
    if (OutputPath(doc, "x").empty())
        return RefuseMapTool(kNoDocumentPath);
    std::string source;
    if (!chooser.ChooseFile(ModelFileRequest(), source))
        return 0;
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(source, bytes))
        return RefuseMapTool(CThermalModelFile::kReadError);
    // The bytes are used as text unchanged; Lines removes a CR before each LF.
    const std::vector<std::string> lines = CThermalModelFile::Lines(std::string(bytes.begin(), bytes.end()));
    CThermalModelFile::Kind kind;
    std::vector<std::string> result;
    std::string message;
    if (!CThermalModelFile::Rewrite(lines, CThermalReadings(doc), kind, result, message))
        return RefuseMapTool(message);

    const std::string path = OutputPath(doc, CThermalModelFile::OutputName(kind));
    // An existing output file is replaced only on Yes.
    if (fw::Paths::Exists(path) &&
        fw::MessageBox("Overwrite the existing file", fw::MB_YESNO | fw::MB_ICONEXCLAMATION) != fw::IDYES)
        return 0;
    std::string text;
    for (const std::string& line : result)
        text += line + "\r\n";
    std::string why;
    if (!fw::WriteFileAtomic(path, text, &why))
        return RefuseMapTool("The updated file " + path + " could not be written.\n" + why);
    fw::MessageBox("The updated file " + path + " has been created", fw::MB_ICONINFORMATION);
    return 1;
}
