#include "app/AppData.h"

#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

namespace {

constexpr unsigned kMinTreeWidth = 50;
constexpr unsigned kMaxTreeWidth = 250;
constexpr unsigned kDefTreeWidth = 120;
// A stored sensor-pane height beyond any screen, or negative, is no height the operator dragged.
constexpr int kMaxPaneHeight = 2000;
constexpr int kDefPaneHeight = 80;
// A day: no machine homes longer; a bound beyond it is no bound the operator meant.
constexpr int kMaxHomingTimeLimit = 24 * 60;
// Serial port numbers ("COM1".."COM255"); 0 means no stored port.
constexpr int kMaxCommPort = 255;
// The offline CMM and the offline laser: a first start marks them so a new user has devices to work with.
constexpr unsigned kOfflineCmmType = 8;
constexpr unsigned kOfflineLaserType = 9;
// The controller's usual address on its own network.
const char* const kDefTcpipAddress = "192.168.0.10";
// Serial terminal programs for talking to a controller directly, in order of preference.
const char* const kTerminalPrograms[] = {"minicom", "picocom"};

struct ToolBarValue {
    const char* name;
    int def;
};
// In the order of the toolbar switches.
const ToolBarValue kToolBarValues[] = {
    {"EnableToolBarViews", 1},   {"EnableToolBarStandard", 1}, {"EnableToolBarImpExp", 0},
    {"EnableToolBarMonitor", 1}, {"EnableToolBarLASER_1D", 1}, {"EnableToolBarGraph", 1},
    {"EnableToolBarGraphEM", 1}, {"EnableToolBarTable", 1},    {"EnableToolBarReport", 1},
};

std::string Section() {
    return fw::LoadString(ids::kStrSectionDefaults);
}

unsigned ClampTreeWidth(unsigned width) {
    return width < kMinTreeWidth || width > kMaxTreeWidth ? kDefTreeWidth : width;
}

std::string FindTerminalProgram() {
    for (const char* name : kTerminalPrograms) {
        std::string path = fw::Process::FindInPath(name);
        if (!path.empty())
            return path;
    }
    return {};
}

} // namespace

void CAppData::SetVolCompFileType(unsigned type) {
    if (type == 0 || type == 1)
        m_volCompFileType = type;
}

void CAppData::SetCommPort(unsigned type, unsigned port) {
    if (type < kEquipTypes)
        m_commPorts[type] = port;
}

std::string CAppData::GetCalPersonel(unsigned i) const {
    return i < m_calPersonel.size() ? m_calPersonel[i] : std::string();
}

void CAppData::AddCalPersonel(const std::string& name) {
    m_calPersonel.insert(m_calPersonel.begin(), name);
}

std::string CAppData::GetDefLaserFilesPath() const {
    size_t slash = m_cnfFilePathName.rfind('/');
    return slash == std::string::npos ? m_cnfFilePathName : m_cnfFilePathName.substr(0, slash);
}

void CAppData::LoadRegistry() {
    LoadRegistry(*fw::Context().settings);
}

void CAppData::SaveRegistry() {
    SaveRegistry(*fw::Context().settings);
}

void CAppData::LoadRegistry(const fw::SettingsStore& store) {
    const std::string section = Section();
    auto getInt = [&](const char* name, int def) { return store.GetInt(section, name, def); };
    auto getText = [&](const char* name, const std::string& def) {
        return store.GetText(section, name, def);
    };

    m_graphTreeWidth = ClampTreeWidth(unsigned(getInt("GraphTreeWidth", int(kDefTreeWidth))));
    // Values read back are held to their range, as values from a device are: a damaged or hand-edited
    // settings file must not size a window or pick a port beyond reason.
    const auto inRange = [&](const char* name, int def, int low, int high) {
        const int value = getInt(name, def);
        return value < low || value > high ? def : value;
    };
    m_sensorPaneHeight =
        unsigned(inRange("DataCollApi6DSensorPaneHeight", kDefPaneHeight, 0, kMaxPaneHeight));
    m_volCompFileType = 0;
    SetVolCompFileType(unsigned(getInt("VCFileType", 0)));
    m_homingTimeLimit =
        unsigned(inRange("HomingTimeLimit", int(kDefHomingTimeLimit), 1, kMaxHomingTimeLimit));

    // The data folder is made at every start, whatever folder the setting names.
    fw::Paths::MakeFolders(fw::Paths::DataFolder());
    m_defFilePath = getText("DefFilePath", fw::Paths::DataFolder());
    m_defLogFilePath = getText("DefLogFilePath", fw::Paths::LogFolder());
    // The session logs are written there at exit, so the folder must exist.
    if (!m_defLogFilePath.empty())
        fw::Paths::MakeFolders(m_defLogFilePath);
    m_defTemplatePath = getText("DefTemplatePath", fw::Paths::TemplateFolder());
    m_cnfFilePathName = getText("CnfFilePathName", fw::Paths::Join(fw::Paths::LaserConfigFolder(), "xxxx"));
    if (auto terminal = store.FindText(section, "HypertrmPathName"))
        m_hypertrmPathName = *terminal;
    else
        m_hypertrmPathName = FindTerminalProgram();

    for (unsigned i = 0; i < kToolBarCount; ++i)
        m_toolBars[i] = inRange(kToolBarValues[i].name, kToolBarValues[i].def, 0, 1);

    m_notifyDest = getText("NotifyDest", {});

    // Read from the oldest up, each put first, so entry i comes from CalPersonel<i>.
    m_calPersonel.clear();
    for (int i = int(kMaxPersonel) - 1; i >= 0; --i)
        AddCalPersonel(getText(fw::Format("CalPersonel%i", i).c_str(), {}));

    bool anyPortStored = false;
    for (unsigned type = 1; type < kEquipTypes; ++type) {
        std::optional<int> port = store.FindInt(section, fw::Format("CommPortEquipType%u", type));
        anyPortStored = anyPortStored || port.has_value();
        m_commPorts[type] = unsigned(port && *port >= 0 && *port <= kMaxCommPort ? *port : 0);
    }
    // Only a first start brings in the offline devices; a configured device is never displaced.
    if (!anyPortStored) {
        m_commPorts[kOfflineCmmType] = 1;
        m_commPorts[kOfflineLaserType] = 1;
    }

    m_offlineAvailability = 1;
    m_tcpipAddress = getText("TcpipAddress", kDefTcpipAddress);
    m_2ndAxisX = getText("2ndAxisX", "131");
    m_2ndAxisY = getText("2ndAxisY", "-10");
    m_2ndAxisZ = getText("2ndAxisZ", "-64");
}

void CAppData::SaveRegistry(fw::SettingsStore& store) {
    const std::string section = Section();
    auto setInt = [&](const std::string& name, int value) { store.SetInt(section, name, value); };
    auto setText = [&](const std::string& name, const std::string& value) {
        store.SetText(section, name, value);
    };

    m_graphTreeWidth = ClampTreeWidth(m_graphTreeWidth);
    setInt("GraphTreeWidth", int(m_graphTreeWidth));
    setInt("DataCollApi6DSensorPaneHeight", int(m_sensorPaneHeight));
    setInt("VCFileType", int(m_volCompFileType));
    setInt("HomingTimeLimit", int(m_homingTimeLimit));
    setText("DefFilePath", m_defFilePath);
    setText("DefLogFilePath", m_defLogFilePath);
    setText("DefTemplatePath", m_defTemplatePath);
    setText("CnfFilePathName", m_cnfFilePathName);
    setText("HypertrmPathName", m_hypertrmPathName);
    for (unsigned i = 0; i < kToolBarCount; ++i)
        setInt(kToolBarValues[i].name, m_toolBars[i]);
    setText("NotifyDest", m_notifyDest);
    for (int i = int(kMaxPersonel) - 1; i >= 0; --i)
        setText(fw::Format("CalPersonel%i", i), GetCalPersonel(unsigned(i)));
    for (unsigned type = 1; type < kEquipTypes; ++type)
        setInt(fw::Format("CommPortEquipType%u", type), int(m_commPorts[type]));
    setInt("OfflineAvailability", m_offlineAvailability);
    setText("TcpipAddress", m_tcpipAddress);
    setText("2ndAxisX", m_2ndAxisX);
    setText("2ndAxisY", m_2ndAxisY);
    setText("2ndAxisZ", m_2ndAxisZ);
    store.Flush();
}
