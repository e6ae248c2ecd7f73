/*
 * Implements each manager call by first passing it through the shared simulated laser's Enter,
 * which logs the call's text and applies scripted failures and the link check; only then does the
 * call do its own work on that laser. Loading a configuration checks the file's serial against the
 * laser's identity and copies it into a record the manager keeps, writing a per-serial default
 * file when the program names none. Tasks are owned through unique pointers, so a task pointer
 * stays valid until deleteSimTask erases it or the manager is destroyed. A process-wide count of
 * live managers tells whether the library may be unloaded.
 */
#include "standins/winnerlms/SimManager.h"

#include "framework/core/ComponentStore.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "standins/volcompcommon/StandinScript.h"
#include "standins/winnerlms/LaserConfigFile.h"
#include "standins/winnerlms/SimulatedLaser.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Counts live managers across threads. The constructor increments it, the destructor decrements
// it, and Alive reads it.
std::atomic<long> g_managers{0};

// Copies into a caller's fixed buffer, truncating and always terminating. A 10-character text
// copied into size 4 keeps its first 3 characters. A null buffer or a size of zero or less writes
// nothing.
void CopyText(const std::string& from, char* text, int size) {
    if (!text || size <= 0)
        return;
    std::snprintf(text, size_t(size), "%s", from.c_str());
}

// "%g" keeps log lines short: 20.0 logs as "20" and 0.0000115 as "1.15e-05".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

CSimManager::CSimManager(CSimulatedLaser& laser) : m_laser(laser) {
    ++g_managers;
}

CSimManager::~CSimManager() {
    --g_managers;
}

long CSimManager::Alive() {
    return g_managers;
}

// Deletes the manager, which destroys its tasks and lowers the live count. Neither the manager nor
// its task pointers may be used afterwards.
void CSimManager::Destroy() {
    delete this;
}

void CSimManager::Copy(const char* field, char* text, int size) const {
    CopyText(m_laser.Identity(field), text, size);
}

bool CSimManager::Owns(CSimTaskLMS* task) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [task](const auto& t) { return t.get() == task; });
}

// Only logs the mode. A scripted failure of setLaserMode has nowhere to go, because the call
// returns nothing.
void CSimManager::setLaserMode(int mode) {
    int err = 0;
    m_laser.Enter("setLaserMode", "setLaserMode(" + std::to_string(mode) + ")", err);
}

bool CSimManager::strap(const char* port, int baudRate, int dataBits, int stopBits, int parity, int& err) {
    const std::string name = port ? port : "";
    // strap needs no link. Its arguments are logged before they are checked, so rejected straps
    // still appear in the call log.
    if (!m_laser.Enter("strap",
                       "strap(\"" + name + "\", " + std::to_string(baudRate) + ", " +
                           std::to_string(dataBits) + ", " + std::to_string(stopBits) + ", " +
                           std::to_string(parity) + ")",
                       err))
        return false;
    // Accepts only ports whose name starts with "COM", stopBits 0 to 2, and parity 0 to 4. For
    // example, "/dev/ttyS0" or parity 5 fails with kPortNotOpened and leaves the link as it was.
    if (name.rfind("COM", 0) != 0 || stopBits < 0 || stopBits > 2 || parity < 0 || parity > 4) {
        err = CSimulatedLaser::kPortNotOpened;
        return false;
    }
    m_laser.Strap(true);
    return true;
}

bool CSimManager::unstrap(int& err) {
    if (!m_laser.Enter("unstrap", "unstrap()", err))
        return false;
    m_laser.Strap(false);
    return true;
}

bool CSimManager::reset(int kind, int& err) {
    if (!m_laser.Enter("reset", "reset(" + std::to_string(kind) + ")", err, true))
        return false;
    // Kinds 1 and 2 both just zero the counter. Any other kind fails with kBadArgument, after the
    // call has been logged.
    if (kind != 1 && kind != 2) {
        err = CSimulatedLaser::kBadArgument;
        return false;
    }
    m_laser.ZeroCounter();
    return true;
}

int CSimManager::alive() {
    int err = 0;
    m_laser.Enter("alive", "alive()", err);
    // A scripted failure of alive yields 0. So does an unstrapped link, through
    // CSimulatedLaser::Alive.
    return err == 0 ? m_laser.Alive() : 0;
}

void CSimManager::errorMsg(int err, char* text, int size) {
    CopyText(CSimulatedLaser::ErrorText(err), text, size);
}

namespace {

// The configuration the simulated laser comes with, as a real laser comes with the file of its
// calibration: "WinnerLMS/<serial>.cnf" in the stand-ins' folder, written on first use with the
// day of that use as its calibration date.
std::string OwnConfiguration(const std::string& serial) {
    const std::string folder =
        fw::Paths::Join(StandinScript(fw::ComponentStore::PerUserPath()).Folder(), "WinnerLMS");
    const std::string path = fw::Paths::Join(folder, serial + ".cnf");
    // An existing file is never rewritten, so its calibration date stays the day of first use. If
    // the folder cannot be made, the path is still returned and Read reports the missing file as
    // Unreadable.
    if (fw::Paths::Exists(path) || !fw::Paths::MakeFolders(folder))
        return path;
    const std::time_t now = std::time(nullptr);
    std::tm day{};
    localtime_r(&now, &day);
    char date[40];
    // tm_mon counts from 0 and tm_year from 1900. This gives the "mm/dd/yyyy" form the reader
    // expects.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", day.tm_mon + 1, day.tm_mday, day.tm_year + 1900);
    const std::string text =
        "[WinnerLMS configuration]\r\nSerialNumber=" + serial + "\r\nCalibrationDate=" + date + "\r\n";
    // The write's result is ignored. A failed write surfaces later as kConfigUnreadable in config.
    fw::WriteFileAtomic(path, text);
    return path;
}

} // namespace

const tagWinnerConfig* CSimManager::config(const char* path, int& err) {
    const std::string base = path ? path : "";
    if (!m_laser.Enter("config", "config(\"" + base + "\")", err))
        return nullptr;
    LaserConfigFile file;
    // A program that was never given a configuration (a new installation) gets the laser's own.
    std::string configPath = base + ".cnf";
    if (!fw::Paths::Exists(configPath))
        configPath = OwnConfiguration(m_laser.Identity("SerialNumber"));
    switch (file.Read(configPath)) {
    case LaserConfigFile::Unreadable:
        err = CSimulatedLaser::kConfigUnreadable;
        return nullptr;
    case LaserConfigFile::NotAConfiguration:
        err = CSimulatedLaser::kNotAConfig;
        return nullptr;
    case LaserConfigFile::Loaded:
        break;
    }
    // The serial is compared exactly. A file of another laser fails with kOtherLaser and leaves
    // the previously loaded record untouched.
    if (file.serialNumber != m_laser.Identity("SerialNumber")) {
        err = CSimulatedLaser::kOtherLaser;
        return nullptr;
    }
    // Zeroes every field before the copies. The returned pointer always refers to this one member,
    // so a later successful load changes what earlier callers see.
    m_config = tagWinnerConfig{};
    CopyText(file.serialNumber, m_config.serialNumber, int(sizeof m_config.serialNumber));
    CopyText(file.calibrationDate, m_config.calibrationDate, int(sizeof m_config.calibrationDate));
    return &m_config;
}

CSimTaskLMS* CSimManager::createSimTask(int& err) {
    if (!m_laser.Enter("createSimTask", "createSimTask()", err))
        return nullptr;
    // createSimTask needs no link. Each task drives the same laser as its manager.
    m_tasks.push_back(std::make_unique<CSimTask>(m_laser));
    return m_tasks.back().get();
}

bool CSimManager::startSimTask(CSimTaskLMS* task, int& err) {
    if (!m_laser.Enter("startSimTask", "startSimTask()", err, true))
        return false;
    // Accepts only tasks this manager created and has not deleted; a task of another manager fails
    // even though both share one laser. The check comes after Enter, so an unstrapped link reports
    // kNotStrapped first.
    if (!Owns(task)) {
        err = CSimulatedLaser::kUnknownTask;
        return false;
    }
    m_laser.StartRecording();
    return true;
}

bool CSimManager::deleteSimTask(CSimTaskLMS* task, int& err) {
    if (!m_laser.Enter("deleteSimTask", "deleteSimTask()", err))
        return false;
    auto it = std::find_if(m_tasks.begin(), m_tasks.end(), [task](const auto& t) { return t.get() == task; });
    if (it == m_tasks.end()) {
        err = CSimulatedLaser::kUnknownTask;
        return false;
    }
    // Erasing destroys the task, so the caller's pointer dangles from here on.
    m_tasks.erase(it);
    return true;
}

bool CSimManager::taskEnvironment(tagWinnerEnvironment e, int& err) {
    char options[16];
    std::snprintf(options, sizeof options, "0x%X", unsigned(e.options));
    const std::string logged = "taskEnvironment(" + std::string(options) + ", " + Number(e.deadPath) + ", " +
                               Number(e.airTemperature) + ", " + Number(e.materialTemperature[0]) + ", " +
                               Number(e.materialTemperature[1]) + ", " + Number(e.materialTemperature[2]) +
                               ", " + Number(e.airPressure) + ", " + Number(e.humidity) + ", " +
                               Number(e.expansionCoefficient) + ", " + std::to_string(e.slidingWindow) + ")";
    // The environment only reaches the log, with options in hex and the numbers as "%g". The laser
    // merely requires the link.
    return m_laser.Enter("taskEnvironment", logged, err, true);
}
