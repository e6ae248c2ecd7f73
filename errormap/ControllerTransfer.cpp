/*
 * Moves compensation maps and controller constants between files and a connected Kavor or Brenmoor
 * controller, using COM components created by program id. Each operation finds the controller and
 * its kind, creates its components, sets up a CPortLoan and checks its port, and lets the operator
 * pick a file. It then runs the checks and only after them begins the loan. Component failures go
 * through MapComponentFailed, and downloads of a map end in Sent. The second constructor injects
 * the controller source and the document serial.
 */
#include "errormap/ControllerTransfer.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "cmm/brenmoor/ProtocolBrenmoor.h"
#include "cmm/kavor/ProtocolKavor.h"
#include "equipment/EquipmentMgr.h"
#include "errormap/LoadedErrorMap.h"
#include "errormap/MapComponent.h"
#include "errormap/MapToolSupport.h"
#include "errormap/PortLoan.h"
#include "errormap/SerialCheck.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

constexpr const char* kTk = "TKVolcomp";
constexpr const char* kTkProgId = "TKVolcomp.Volcomp";
constexpr const char* kBrenmoorProgId = "BrenmoorVolcomp.BrenmoorMap";
constexpr const char* kBrenmoorHint = "\nPlease ensure that the Brenmoor controller\nis connected properly!";
// The controller needs a moment after its port was closed before the map converter may open it.
constexpr unsigned kBrenmoorSettleMs = 5000;

// A file type setting other than 1, or no application data, gives 0.
unsigned CompFileType() {
    const CAppData* app = fw::Context().appData;
    return app && app->GetVolCompFileType() == 1 ? 1 : 0;
}

// Without application data, the program's data folder is the starting folder.
std::string DefFilePath() {
    const CAppData* app = fw::Context().appData;
    return app ? app->GetDefFilePath() : fw::Paths::DataFolder();
}

// The match ignores case, so "MAP.CMP" counts; names shorter than three characters never match.
bool EndsWithCmp(const std::string& path) {
    if (path.size() < 3)
        return false;
    std::string tail = path.substr(path.size() - 3);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == "cmp";
}

// The components take the port as a 16-bit integer, and the unsigned port number is narrowed by a
// plain cast.
int16_t Short(unsigned port) {
    return static_cast<int16_t>(port);
}

// Tells the operator that the map reached the controller, once the driver has its port back.
int Sent(CPortLoan& loan, const std::string& path) {
    loan.End();
    fw::MessageBox("The compensation file\n" + path + "\nwas sent to the controller.",
                   fw::MB_ICONINFORMATION);
    return 1;
}

} // namespace

// The default constructor asks ConnectedController for the controller and has no document serial,
// so constant downloads skip the serial check.
CControllerTransfer::CControllerTransfer() : m_controller(&ConnectedController) {}

CControllerTransfer::CControllerTransfer(ControllerSource controller, DocumentSerial documentSerial)
    : m_controller(std::move(controller)), m_documentSerial(std::move(documentSerial)) {}

CCMMCtrl* CControllerTransfer::Controller(Kind& kind) const {
    kind = Kind::None;
    CCMMCtrl* cmm = m_controller ? m_controller() : nullptr;
    // Only the Kavor and Brenmoor protocols are recognised; any other controller, or none, gives
    // Kind::None and a null result.
    if (dynamic_cast<CProtocolKavor*>(cmm))
        kind = Kind::Kavor;
    else if (dynamic_cast<CProtocolBrenmoor*>(cmm))
        kind = Kind::Brenmoor;
    return kind == Kind::None ? nullptr : cmm;
}

bool CControllerTransfer::IsEnabled() const {
    Kind kind;
    CCMMCtrl* cmm = Controller(kind);
    // The tools are enabled only while a recognised controller reports a connection.
    return cmm && cmm->IsConnected() != 0;
}

std::string CControllerTransfer::ControllerConfigFile(bool elvan) {
    return fw::Paths::Join(fw::Paths::Join(fw::Paths::ProgramFiles(), "Maintix"),
                           elvan ? "kmcfg.104" : "kmcfg.101");
}

CFileChooser::Request CControllerTransfer::CompFileRequest(bool open) {
    const unsigned type = CompFileType();
    CFileChooser::Request r;
    r.title = fw::LoadString(ids::kStrBrowseVolCompTitle);
    r.filter = fw::LoadString(ids::kStrVolCompCmpDatFilter);
    // The filter index is 1-based, so file type 0 selects the first filter and type 1 the second.
    // The default extension follows the same choice.
    r.filterIndex = static_cast<int>(type) + 1;
    r.defaultExt = fw::LoadString(type == 1 ? ids::kStrDatExtension : ids::kStrCmpExtension);
    r.initialFolder = DefFilePath();
    r.open = open;
    // The file must exist only when opening, which is the download direction from file to
    // controller.
    r.fileMustExist = open;
    return r;
}

CFileChooser::Request CControllerTransfer::ConfigFileRequest(bool open) {
    CFileChooser::Request r;
    r.title = open ? "Download Brenmoor Config file" : "Upload Brenmoor Config file";
    r.filter = "Brenmoor Config File (*.cfg) |*.cfg||";
    r.defaultExt = ".cfg";
    r.initialFolder = DefFilePath();
    r.open = open;
    r.fileMustExist = open;
    return r;
}

int CControllerTransfer::OnToolsCmmDownloadCompfile(CFileChooser& chooser) const {
    Kind kind;
    CCMMCtrl* cmm = Controller(kind);
    if (!cmm)
        return 0;
    CMapComponent tk;
    if (!tk.CreateOrTell(kTkProgId, kTk))
        return 0;
    // The loan is set up before the file is chosen, and a port of 0 ends the command before any
    // dialog appears.
    CPortLoan loan(*cmm);
    if (loan.Port() == 0)
        return 0;
    std::string path;
    if (!chooser.ChooseFile(CompFileRequest(true), path))
        return 0;
    // A map moves the machine: one holding values no machine can have never reaches a controller.
    const bool volcomp = kind == Kind::Brenmoor || EndsWithCmp(path);
    std::string serial;
    if (volcomp && !CLoadedErrorMap::MayBeSent(path, &serial))
        return 0;
    // CSerialCheck receives the serial read from the map, or an empty string when none was read.
    if (!CSerialCheck::MayBeSent(*cmm, serial, CSerialCheck::kMapQuestion))
        return 0;
    // The loan begins only after every check has passed, so a refused map never takes the port
    // from the driver.
    if (!loan.Begin())
        return 0;
    const int16_t port = Short(loan.Port());

    if (kind == Kind::Brenmoor) {
        // The wait is skipped when the context has no clock.
        if (fw::Clock* clock = fw::Context().clock)
            clock->SleepMs(kBrenmoorSettleMs);
        CMapComponent brenmoor;
        if (!brenmoor.CreateOrTell(kBrenmoorProgId, kBrenmoorMapServer))
            return 0;
        int32_t machineType = 0;
        int32_t increments = 0;
        // The TK component reads the file first, and ConvertTnkToBrenmoor is then given the TK
        // object itself as its source.
        if (!tk.Try("ReadCompFile",
                    {fw::Variant::Ref(path), fw::Variant::Ref(machineType), fw::Variant::Ref(increments)}))
            return MapComponentFailed("The compensation file " + path + " could not be read.", tk);
        // The port is set on the Brenmoor component before both the conversion and the download.
        if (!brenmoor.Put("CommPort", {fw::Variant(port)}) ||
            !brenmoor.Try("ConvertTnkToBrenmoor", {fw::Variant(tk.Object()), fw::Variant::Bool(true)}))
            return MapComponentFailed(std::string("Orvane was unable to convert the map") + kBrenmoorHint,
                                      brenmoor);
        if (!brenmoor.Try("DownLoadBrenmoorMap"))
            return MapComponentFailed("The map could not be sent to the Brenmoor controller.", brenmoor);
        return Sent(loan, path);
    }

    if (volcomp) {
        if (!tk.Try("DownLoadVolcomp", {fw::Variant::Ref(path), fw::Variant(port), fw::Variant(int16_t(1))}))
            return MapComponentFailed("The compensation file could not be sent to the controller.", tk);
        return Sent(loan, path);
    }
    // A QMX map goes with the controller configuration of the machine's build.
    if (!tk.Try("DownLoadBinaryFile", {fw::Variant("QMXCOMP.DAT"), fw::Variant(path), fw::Variant(port)}))
        return MapComponentFailed("The compensation file could not be sent to the controller.", tk);
    // The question is asked only after the map file was sent, and its answer picks which
    // configuration file follows.
    const bool elvan = fw::MessageBox(kElvanQuestion, fw::MB_YESNO | fw::MB_ICONQUESTION) == fw::IDYES;
    if (!tk.Try("DownLoadASCIIFile",
                {fw::Variant("QMXCFG.ASC"), fw::Variant(ControllerConfigFile(elvan)), fw::Variant(port)}))
        return MapComponentFailed("The controller configuration file could not be sent to the controller.",
                                  tk);
    return Sent(loan, path);
}

// An upload chooses a file to write and runs no map or serial check. The loan begins right after
// the choice, and no success message is shown.
int CControllerTransfer::OnToolsCmmUploadCompfile(CFileChooser& chooser) const {
    Kind kind;
    CCMMCtrl* cmm = Controller(kind);
    if (!cmm)
        return 0;
    CMapComponent tk;
    if (!tk.CreateOrTell(kTkProgId, kTk))
        return 0;
    CPortLoan loan(*cmm);
    if (loan.Port() == 0)
        return 0;
    std::string path;
    if (!chooser.ChooseFile(CompFileRequest(false), path))
        return 0;
    if (!loan.Begin())
        return 0;
    const int16_t port = Short(loan.Port());
    int32_t machineType = 0;
    int32_t increments = 0;
    // machineType and increments start at 0 and are passed by reference to WriteCompFile.
    const auto writeTk = [&] {
        return tk.Try("WriteCompFile",
                      {fw::Variant::Ref(path), fw::Variant::Ref(machineType), fw::Variant::Ref(increments)});
    };

    if (kind == Kind::Brenmoor) {
        CMapComponent brenmoor;
        if (!brenmoor.CreateOrTell(kBrenmoorProgId, kBrenmoorMapServer))
            return 0;
        if (!brenmoor.Put("CommPort", {fw::Variant(port)}) || !brenmoor.Try("UpLoadVolComp"))
            return MapComponentFailed(std::string("Orvane was unable to read the map") + kBrenmoorHint,
                                      brenmoor);
        CMapComponent point;
        if (!point.CreateOrTell("TKVolcomp.Point", kTk))
            return 0;
        // A point object is created and set through XYZR before ConvertBrenmoorToTnk, which
        // receives it as its argument.
        if (!point.Send("XYZR",
                        {fw::Variant(24.576), fw::Variant(24.576), fw::Variant(24.576), fw::Variant(0.0)}))
            return 0;
        fw::Variant converted;
        fw::DispatchPtr map;
        // The conversion must return a non-null object; anything else is reported like a failed
        // call.
        if (!brenmoor.Try("ConvertBrenmoorToTnk", {fw::Variant(point.Object())}, &converted) ||
            !converted.ToObject(map) || !map)
            return MapComponentFailed(std::string("Orvane was unable to read the map") + kBrenmoorHint,
                                      brenmoor);
        // The converted map is handed to the TK component, so that its WriteCompFile saves this
        // map to the chosen path.
        if (!tk.PutRef("Map", {fw::Variant::Ref(map)}))
            return 0;
        if (!writeTk())
            return MapComponentFailed("The compensation file " + path + " could not be written.", tk);
        return 1;
    }

    // On a Kavor controller, a name ending in cmp uploads through the TK component straight into
    // the file. Any other name goes through the QMX component, which reads the controller and then
    // writes the file.
    if (EndsWithCmp(path)) {
        if (!tk.Try("UpLoadVolComp", {fw::Variant::Ref(path), fw::Variant(port)}))
            return MapComponentFailed("The compensation map could not be read from the controller.", tk);
        return 1;
    }
    CMapComponent qmx;
    if (!qmx.CreateOrTell("QMXVolcomp.Volcomp", "QMXVolcomp"))
        return 0;
    if (!qmx.Try("UpLoadVolComp", {fw::Variant(port)}))
        return MapComponentFailed("The compensation map could not be read from the controller.", qmx);
    if (!qmx.Try("WriteCompFile", {fw::Variant(path)}))
        return MapComponentFailed("The compensation file " + path + " could not be written.", qmx);
    return 1;
}

int CControllerTransfer::OnToolsCmmDownloadConstants(CFileChooser& chooser) const {
    return TransferConstants(chooser, true);
}

int CControllerTransfer::OnToolsCmmUploadConstants(CFileChooser& chooser) const {
    return TransferConstants(chooser, false);
}

// Kavor constants go through the TK component with no file choice; Brenmoor constants go through a
// chosen .cfg file.
int CControllerTransfer::TransferConstants(CFileChooser& chooser, bool download) const {
    Kind kind;
    CCMMCtrl* cmm = Controller(kind);
    if (!cmm)
        return 0;
    CPortLoan loan(*cmm);
    // The serial check applies only to downloads, and only when a document serial source was
    // given.
    const auto mayBeSent = [&] {
        return !download || !m_documentSerial ||
               CSerialCheck::MayBeSent(*cmm, m_documentSerial(), CSerialCheck::kConstantsQuestion);
    };
    if (kind == Kind::Kavor) {
        CMapComponent tk;
        if (!tk.CreateOrTell(kTkProgId, kTk))
            return 0;
        // Port, serial check and loan are tested in that order, so the operator is asked about the
        // serial only when there is a port, and the loan begins only after the check passed.
        if (loan.Port() == 0 || !mayBeSent() || !loan.Begin())
            return 0;
        if (!tk.Try(download ? "DownloadFile" : "UploadFile", {fw::Variant(Short(loan.Port()))}))
            return MapComponentFailed(download
                                          ? "The controller constants could not be sent to the controller."
                                          : "The controller constants could not be read from the controller.",
                                      tk);
        return 1;
    }

    std::string path;
    if (!chooser.ChooseFile(ConfigFileRequest(download), path))
        return 0;
    CMapComponent brenmoor;
    if (!brenmoor.CreateOrTell(kBrenmoorProgId, kBrenmoorMapServer))
        return 0;
    // On the Brenmoor path the file and the component come first, followed by the same port,
    // serial and loan tests.
    if (loan.Port() == 0 || !mayBeSent() || !loan.Begin())
        return 0;
    const std::string failure = std::string(download ? "Orvane was unable to download the Config file"
                                                     : "Orvane was unable to upload the Config file") +
                                kBrenmoorHint;
    // A failed CommPort assignment returns 0 without a MapComponentFailed message.
    if (!brenmoor.Put("CommPort", {fw::Variant(Short(loan.Port()))}))
        return 0;
    if (!brenmoor.Try(download ? "DownLoadConfigFile" : "UpLoadConfigFile", {fw::Variant::Ref(path)}))
        return MapComponentFailed(failure, brenmoor);
    return 1;
}
