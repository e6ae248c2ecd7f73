// The 6-D laser stand-in follows the machine its target rides on, the Ventrix stand-in's, as a
// laser aligned to the measured axis does, and its fault option stops the counter mid-travel.
#include "framework/core/FileIO.h"
#include "instruments/api6d/SimMgrLMS.h"
#include "instruments/api6d/SimTaskLMS.h"
#include "instruments/api6d/WinnerTypes.h"
#include "standins/winnerlms/WinnerStandin.h"
#include "tests/common/BuildTree.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

class BeamTarget : public ::testing::Test {
protected:
    BeamTarget() {
        m_library = dlopen(WINNERLMS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        auto create = m_library
                          ? reinterpret_cast<WinnerCreateManagerFn>(dlsym(m_library, kWinnerCreateManager))
                          : nullptr;
        auto script =
            m_library ? reinterpret_cast<WinnerStandinFn>(dlsym(m_library, kWinnerStandinEntry)) : nullptr;
        if (!create || !script) {
            ADD_FAILURE() << "the stand-in library does not load: " << dlerror();
            return;
        }
        m_standin = script();
        m_standin->Reset();
        m_manager = create();
        int err = 0;
        EXPECT_TRUE(m_manager->strap("COM3", 115200, 8, 0, 0, err)) << err;
        m_task = m_manager->createSimTask(err);
        EXPECT_NE(m_task, nullptr) << err;
    }
    ~BeamTarget() override {
        if (m_manager)
            m_manager->Destroy();
        if (m_library)
            dlclose(m_library);
    }

    void Machine(const std::string& at) {
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/vtxapp.ini", "position = " + at + "\n"));
    }
    void Laser(const std::string& settings) {
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/winnerlms.ini", settings));
    }
    void Zero() {
        int err = 0;
        EXPECT_TRUE(m_manager->reset(2, err)) << err;
    }
    // The distance the laser reads now, and what its recording of two records holds.
    double Reading() {
        double record[24] = {};
        int err = 0;
        EXPECT_TRUE(m_task->MONgetData(0, 0xFFFFFF, record, 24, err)) << err;
        return record[1];
    }
    std::vector<double> Recorded() {
        int err = 0;
        EXPECT_TRUE(m_task->EXsetNumberExec(2, err));
        EXPECT_TRUE(m_manager->startSimTask(m_task, err));
        std::vector<double> distances;
        double record[24] = {};
        while (m_task->DRretrieveRecord(record, 24, err))
            distances.push_back(record[1]);
        return distances;
    }

    std::string m_folder = testing_support::MakeTempFolder("standins");
    testing_support::ScopedEnvVar m_standinDir{"ORVANE_STANDIN_DIR", m_folder};
    void* m_library = nullptr;
    CWinnerStandin* m_standin = nullptr;
    CSimMgrLMS* m_manager = nullptr;
    CSimTaskLMS* m_task = nullptr;
};

TEST_F(BeamTarget, TheDistanceFollowsTheMachineAlongTheBeamWithASmallError) {
    struct Case {
        const char* what;
        std::string settings; // winnerlms.ini
        std::string zeroAt, at;
        double travel; // what a perfect machine would read
    };
    const Case cases[] = {
        {"along +x", "", "-250 10 20", "150 10 20", 400.0},
        {"along -y", "beam = -y\n", "0 100 0", "0 -50 0", 150.0},
        {"along +z, across it nothing", "beam = +z\n", "0 0 -100", "30 40 -60", 40.0},
        {"frozen beyond x = 0", "freeze-beyond = 0\n", "-250 0 0", "150 0 0", 250.0},
        {"frozen, before the place", "freeze-beyond = 0\n", "-250 0 0", "-50 0 0", 200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Laser(c.settings);
        Machine(c.zeroAt);
        Zero();
        EXPECT_NEAR(Reading(), 0.0, 1e-12) << "zeroed where the machine stands";
        Machine(c.at);
        const double distance = Reading();
        EXPECT_NEAR(distance, c.travel, 0.01);
        EXPECT_NE(distance, c.travel) << "the machine has an error of its own";
        // A recording is taken where the machine stands still.
        EXPECT_EQ(Recorded(), (std::vector<double>{distance, distance}));
    }
}

TEST_F(BeamTarget, WithoutAMachineOrAScriptTheReadingStays) {
    // No Ventrix machine, or a laser that follows none: the reading at rest.
    for (const std::string& settings : {std::string(), std::string("beam = off\n")}) {
        SCOPED_TRACE(settings);
        Laser(settings);
        if (!settings.empty())
            Machine("100 0 0");
        EXPECT_EQ(Reading(), 0.0);
    }
    // A script's readings are given as they are, wherever the machine is.
    Machine("100 0 0");
    CWinnerStandin::Reading scripted = WinnerDefaultReading();
    scripted[1] = 7.5;
    m_standin->SetReadings({scripted});
    EXPECT_EQ(Reading(), 7.5);
}

} // namespace
