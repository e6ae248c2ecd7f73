#pragma once

#include <string>
#include <vector>

namespace fw {
class SettingsStore;
}

// The operator's settings of the main program: folders, toolbar switches, the stored port of
// every equipment type, the calibrator list and the controller address. Kept in memory; read from
// and written to the per-user settings only by LoadRegistry and SaveRegistry.
class CAppData {
public:
    static constexpr unsigned kEquipTypes = 19; // equipment types 0..18; 1..18 are stored
    static constexpr unsigned kMaxPersonel = 4;
    // A homing not done after this many minutes is stopped.
    static constexpr unsigned kDefHomingTimeLimit = 10;

    CAppData() = default;
    virtual ~CAppData() = default;

    unsigned GetGraphTreeWidth() const { return m_graphTreeWidth; }
    void SetGraphTreeWidth(unsigned width) { m_graphTreeWidth = width; }
    unsigned GetDataCollApi6DSensorPaneHeight() const { return m_sensorPaneHeight; }
    void SetDataCollApi6DSensorPaneHeight(unsigned height) { m_sensorPaneHeight = height; }
    unsigned GetVolCompFileType() const { return m_volCompFileType; }
    // Only 0 (.cmp) and 1 (.dat) exist; anything else is ignored.
    void SetVolCompFileType(unsigned type);
    // Minutes a homing may take before its wait stops the machine.
    unsigned GetHomingTimeLimit() const { return m_homingTimeLimit; }
    void SetHomingTimeLimit(unsigned minutes) { m_homingTimeLimit = minutes; }

    std::string GetDefFilePath() const { return m_defFilePath; }
    void SetDefFilePath(const std::string& path) { m_defFilePath = path; }
    std::string GetDefLogFilePath() const { return m_defLogFilePath; }
    void SetDefLogFilePath(const std::string& path) { m_defLogFilePath = path; }
    std::string GetDefTemplatePath() const { return m_defTemplatePath; }
    void SetDefTemplatePath(const std::string& path) { m_defTemplatePath = path; }
    std::string GetCnfFilePathName() const { return m_cnfFilePathName; }
    void SetCnfFilePathName(const std::string& path) { m_cnfFilePathName = path; }
    std::string GetHypertrmPathName() const { return m_hypertrmPathName; }
    void SetHypertrmPathName(const std::string& path) { m_hypertrmPathName = path; }
    std::string GetNotifyDestination() const { return m_notifyDest; }
    void SetNotifyDestination(const std::string& dest) { m_notifyDest = dest; }
    std::string GetTcpipAddress() const { return m_tcpipAddress; }
    void SetTcpipAddress(const std::string& address) { m_tcpipAddress = address; }
    std::string Get2ndAxisX() const { return m_2ndAxisX; }
    void Set2ndAxisX(const std::string& value) { m_2ndAxisX = value; }
    std::string Get2ndAxisY() const { return m_2ndAxisY; }
    void Set2ndAxisY(const std::string& value) { m_2ndAxisY = value; }
    std::string Get2ndAxisZ() const { return m_2ndAxisZ; }
    void Set2ndAxisZ(const std::string& value) { m_2ndAxisZ = value; }

    int GetToolBarViews() const { return m_toolBars[kBarViews]; }
    void SetToolBarViews(int shown) { m_toolBars[kBarViews] = shown; }
    int GetToolBarStandard() const { return m_toolBars[kBarStandard]; }
    void SetToolBarStandard(int shown) { m_toolBars[kBarStandard] = shown; }
    int GetToolBarImpExp() const { return m_toolBars[kBarImpExp]; }
    void SetToolBarImpExp(int shown) { m_toolBars[kBarImpExp] = shown; }
    int GetToolBarLaser6d() const { return m_toolBars[kBarLaser6d]; }
    void SetToolBarLaser6d(int shown) { m_toolBars[kBarLaser6d] = shown; }
    int GetToolBarLaser1d() const { return m_toolBars[kBarLaser1d]; }
    void SetToolBarLaser1d(int shown) { m_toolBars[kBarLaser1d] = shown; }
    int GetToolBarGraph() const { return m_toolBars[kBarGraph]; }
    void SetToolBarGraph(int shown) { m_toolBars[kBarGraph] = shown; }
    int GetToolBarGraphEM() const { return m_toolBars[kBarGraphEM]; }
    void SetToolBarGraphEM(int shown) { m_toolBars[kBarGraphEM] = shown; }
    int GetToolBarTable() const { return m_toolBars[kBarTable]; }
    void SetToolBarTable(int shown) { m_toolBars[kBarTable] = shown; }
    int GetToolBarReport() const { return m_toolBars[kBarReport]; }
    void SetToolBarReport(int shown) { m_toolBars[kBarReport] = shown; }

    // The stored port of an equipment type (0..18); a type outside that range reads 0 and is not stored.
    unsigned GetCommPort(unsigned type) const { return type < kEquipTypes ? m_commPorts[type] : 0; }
    void SetCommPort(unsigned type, unsigned port);

    int GetOfflineAvailability() const { return m_offlineAvailability; }

    unsigned GetMaxPersonel() const { return kMaxPersonel; }
    // Entry i counted from the most recent; empty past the end.
    std::string GetCalPersonel(unsigned i) const;
    // Puts the name first; duplicates stay and the list is not trimmed.
    void AddCalPersonel(const std::string& name);
    void EmptyCalPersonelList() { m_calPersonel.clear(); }

    // The folder of the 6-D laser configuration file, where record files are offered.
    std::string GetDefLaserFilesPath() const;

    // Loads every setting from the "Defaults" section (missing values take their defaults) and
    // creates the data and log folders; the store defaults to the application context's.
    void LoadRegistry();
    void LoadRegistry(const fw::SettingsStore& store);
    void SaveRegistry();
    void SaveRegistry(fw::SettingsStore& store);

private:
    enum ToolBar {
        kBarViews,
        kBarStandard,
        kBarImpExp,
        kBarLaser6d,
        kBarLaser1d,
        kBarGraph,
        kBarGraphEM,
        kBarTable,
        kBarReport,
        kToolBarCount
    };

    unsigned m_volCompFileType = 0;
    unsigned m_graphTreeWidth = 120;
    unsigned m_sensorPaneHeight = 80;
    unsigned m_homingTimeLimit = kDefHomingTimeLimit;
    unsigned m_commPorts[kEquipTypes] = {};
    int m_toolBars[kToolBarCount] = {};
    int m_offlineAvailability = 0;
    std::string m_defFilePath;
    std::string m_defLogFilePath;
    std::string m_defTemplatePath;
    std::string m_cnfFilePathName;
    std::string m_hypertrmPathName;
    std::string m_notifyDest;
    std::vector<std::string> m_calPersonel; // most recent first
    std::string m_tcpipAddress;
    std::string m_2ndAxisX = "131";
    std::string m_2ndAxisY = "-10";
    std::string m_2ndAxisZ = "-64";
};
