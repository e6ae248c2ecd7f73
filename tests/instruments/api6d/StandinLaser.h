#pragma once

// The WinnerLMS stand-in for the tests of the 6-D laser: registered into a store of the test's own
// (where the driver looks for its library) and reached for its script and call log.

#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "standins/winnerlms/WinnerStandin.h"
#include "tests/common/BuildTree.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

namespace api6dtest {

class StandinLaser {
public:
    StandinLaser()
        : m_folder(testing_support::MakeTempFolder("winner")), m_registry(m_folder + "/Components.conf") {
        std::string error;
        EXPECT_EQ(m_registry.RegisterServer(WINNERLMS_LIBRARY, &error), fw::ComResult::Ok) << error;
        m_handle = dlopen(WINNERLMS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto entry =
            m_handle ? reinterpret_cast<WinnerStandinFn>(dlsym(m_handle, kWinnerStandinEntry)) : nullptr;
        m_standin = entry ? entry() : nullptr;
        EXPECT_NE(m_standin, nullptr) << "the stand-in gives no script";
        if (m_standin)
            m_standin->Reset();
    }
    ~StandinLaser() {
        if (m_handle)
            dlclose(m_handle);
    }
    StandinLaser(const StandinLaser&) = delete;
    StandinLaser& operator=(const StandinLaser&) = delete;

    fw::ComponentRegistry& Registry() { return m_registry; }
    CWinnerStandin* operator->() { return m_standin; }
    const std::string& Folder() const { return m_folder; }

    // Writes a configuration file for the laser; its path comes back.
    std::string WriteConfig(const std::string& relativePath, const std::string& date,
                            const std::string& serial = "SIM6D-0001") {
        const std::string path = m_folder + "/" + relativePath;
        EXPECT_TRUE(fw::Paths::MakeFolders(path.substr(0, path.rfind('/'))));
        EXPECT_TRUE(fw::WriteFileAtomic(
            path, "; written by the test\r\n[WinnerLMS configuration]\r\nSerialNumber=" + serial +
                      "\r\nCalibrationDate=" + date + "\r\n"));
        return path;
    }

    std::vector<std::string> Calls() { return m_standin->Calls(); }
    // The calls whose text starts with the prefix, in order.
    std::vector<std::string> Calls(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : Calls())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call);
        return found;
    }
    // The calls without the frequent polls (alive, task status, readings).
    std::vector<std::string> Commands() {
        std::vector<std::string> found;
        for (const std::string& call : Calls())
            if (call != "alive()" && call.rfind("MONget", 0) != 0 && call.rfind("DRretrieve", 0) != 0)
                found.push_back(call);
        return found;
    }

private:
    std::string m_folder;
    fw::ComponentRegistry m_registry;
    void* m_handle = nullptr;
    CWinnerStandin* m_standin = nullptr;
};

} // namespace api6dtest
