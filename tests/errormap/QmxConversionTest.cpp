/*
 * Tests the export of a QMX-format map through CErrorMapCommands with CQmxConversion as its dat
 * writer. Each test builds a document of three error-free axes, registers the TKVOLCOMP_LIBRARY
 * and QMXVOLCOMP_LIBRARY components in a registry of its own and may connect the offline
 * controller through CEquipmentMgr. Failures of single component steps are scripted through a file
 * in the test folder. The checks cover the head and end of a written file, the prompt texts in
 * order, a target file left missing on failure, and that no temporary files starting with "Temp"
 * remain in the private folder.
 */
#include "errormap/QmxConversion.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/EquipmentTypes.h"
#include "errormap/ErrorMapCommands.h"
#include "framework/core/ComInit.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/OwnFolder.h"
#include "framework/core/Paths.h"
#include "tests/common/BuildTree.h"
#include "tests/common/ScopedEnvVar.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/DocumentExport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace errormap_test;

namespace {

// Prompts for an unregistered component or a missing controller are compared in full, so any
// change in their wording must be matched here.
const std::string kTkMissing = "Orvane was unable to load the TKVolcomp components.\nPlease ensure that the "
                               "TKVolcomp software\nis installed properly!";
const std::string kQmxMissing =
    "Orvane was unable to load the QMXVolcomp components.\nPlease ensure that the "
    "QMXVolcomp software\nis installed properly!";
const std::string kNoController =
    "To create a QMX format map Orvane requires\na connection to the controller "
    "so that the limits can be read.\nUse the Equipment manager to connect to the "
    "machine!";

// An axis measured without errors at the positions, inside the travel of the offline controller.
CAxisData AxisAt(enAxisOfMeasurement aom, double first, int count) {
    // Points run from first in steps of 50, e.g. -250 with 7 points ends at 50; the positive limit
    // lies one increment past the last point.
    AxisSpec spec;
    spec.aom = aom;
    spec.increment = 50.0;
    spec.negativeLimit = first;
    spec.positiveLimit = first + 50.0 * count;
    spec.stopOffset = 50;
    CAxisData axis = MakeAxis(spec);
    axis.SetAxisType(AT_RIGID);
    AddRun(axis, 0, Positions(first, 50.0, count));
    return axis;
}

// The ".dat" export of the main program: the map components registered in a store of the test's
// own, the offline controller connected through the equipment manager when a case wants it.
class QmxConversionTest : public ExportContextTest {
protected:
    // The AppContext installed through ScopedContext points the export at this test's registry and
    // equipment manager for as long as m_scope lives.
    void SetUp() override {
        fw::ComInit();
        m_registry = std::make_unique<fw::ComponentRegistry>(m_folder + "/Components.conf");
        fw::AppContext c;
        c.components = m_registry.get();
        c.equipment = &m_equipment;
        m_scope = std::make_unique<fw::ScopedContext>(c);
        // Machine type 0 and three error-free axes; a test that needs other data replaces m_doc
        // before exporting.
        m_doc = MakeDocument(0, {AxisAt(AOM_X, -250, 7), AxisAt(AOM_Y, -200, 8), AxisAt(AOM_Z, -250, 6)});
    }
    void TearDown() override {
        // Released in reverse of SetUp: the context goes before ComUninit.
        m_scope.reset();
        fw::ComUninit();
    }

    // A failed registration stops the test with the registry's error text, since every later step
    // would then fail for that reason instead.
    void Register(const char* library) {
        std::string error;
        ASSERT_EQ(m_registry->RegisterServer(library, &error), fw::ComResult::Ok) << error;
    }
    void Connect() {
        // Skips initialization when the offline controller is already connected, so repeated calls
        // do not initialize it twice.
        if (!m_equipment.IsConnected(EQUIP_OFFLINE_CMM)) {
            ASSERT_EQ(m_equipment.InitializeEquipment(EQUIP_OFFLINE_CMM, 1), 1);
        }
    }
    // Writes the names of component steps to fail, such as TKVolcomp.Volcomp.ReadCompFile, into
    // Standins/fail.txt of the test folder.
    void ScriptFailures(const std::string& list) {
        ASSERT_TRUE(fw::Paths::MakeFolders(m_folder + "/Standins"));
        ASSERT_TRUE(fw::WriteFileAtomic(m_folder + "/Standins/fail.txt", list));
    }

    // Builds a fresh CErrorMapCommands each time and writes the document straight to path; the
    // tests read 1 as written and 0 as not exported.
    int Export(const std::string& path) const {
        CErrorMapCommands::Options options;
        options.datWriter = CQmxConversion();
        return CErrorMapCommands(options).CreateCompFile2(*m_doc, path);
    }

    // The conversion's temporary files left in the private folder.
    static std::vector<std::string> PrivateFiles() {
        std::vector<std::string> names;
        // Only names beginning with "Temp" count; if the folder cannot be opened the list stays
        // empty.
        if (DIR* dir = opendir(fw::Paths::PrivateFolder().c_str())) {
            while (const dirent* e = readdir(dir))
                if (std::string(e->d_name).rfind("Temp", 0) == 0)
                    names.push_back(e->d_name);
            closedir(dir);
        }
        return names;
    }

    std::unique_ptr<COrvaneDoc> m_doc;

private:
    std::unique_ptr<fw::ComponentRegistry> m_registry;
    CEquipmentMgr m_equipment;
    std::unique_ptr<fw::ScopedContext> m_scope;
};

TEST_F(QmxConversionTest, WritesTheQmxMapWithinTheControllersSoftwareLimits) {
    Register(TKVOLCOMP_LIBRARY);
    Register(QMXVOLCOMP_LIBRARY);
    Connect();
    const std::string path = m_folder + "/machine.DAT";
    ASSERT_EQ(Export(path), 1);
    const std::string text = ReadFileText(path);
    // Lines end in CRLF; the limits are the ones read from the connected controller, which is why
    // Connect comes first.
    const std::string head = "QMXCOMP 1\r\nSERIAL SN1\r\nTYPE 129\r\n"
                             "LIMITS+ 150.0000 200.0000 50.0000 0.0000\r\n"
                             "LIMITS- -250.0000 -200.0000 -250.0000 0.0000\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ(text.substr(text.size() - 5), "END\r\n");
    EXPECT_TRUE(prompt.Calls().empty());
    // The intermediate VolComp file does not outlive the conversion, so a second export asks nothing.
    EXPECT_TRUE(PrivateFiles().empty());
    // A second export to the same path must also pass without prompts, which needs the first to
    // have removed its temporary file.
    ASSERT_EQ(Export(path), 1);
    EXPECT_TRUE(prompt.Calls().empty());
}

TEST_F(QmxConversionTest, EveryFailureOfTheConversionIsNoExport) {
    struct Case {
        const char* what;
        bool tk;
        bool qmx;
        bool connected;
        std::string failures;
        std::vector<std::string> prompts;
    };
    const Case cases[] = {
        {"no controller", true, true, false, "", {kNoController}},
        {"TKVolcomp missing", false, true, true, "", {kTkMissing}},
        {"QMXVolcomp missing", true, false, true, "", {kQmxMissing}},
        {"no point", true, true, true, "TKVolcomp.Point", {kTkMissing}},
        // What a component reports through its Error object is told with the step that failed.
        {"reading the VolComp file",
         true,
         true,
         true,
         "TKVolcomp.Volcomp.ReadCompFile",
         {"TKVolcomp could not read the VolComp map.\n\nCause: Scripted failure of "
          "TKVolcomp.Volcomp.ReadCompFile"}},
        {"conversion",
         true,
         true,
         true,
         "QMXVolcomp.Volcomp.ConvertTnkToQmx",
         {"QMXVolcomp could not convert the map.\n\nCause: Scripted failure of "
          "QMXVolcomp.Volcomp.ConvertTnkToQmx"}},
        {"writing the QMX map",
         true,
         true,
         true,
         "QMXVolcomp.Volcomp.WriteCompFile",
         {"QMXVolcomp could not write the QMX map.\n\nCause: Scripted failure of "
          "QMXVolcomp.Volcomp.WriteCompFile"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new folder and a full TearDown and SetUp, so registrations, the
        // connection and scripted failures of one case cannot reach the next.
        m_folder = testing_support::MakeTempFolder("qmx");
        TearDown();
        SetUp();
        prompt.Clear();
        if (c.tk)
            Register(TKVOLCOMP_LIBRARY);
        if (c.qmx)
            Register(QMXVOLCOMP_LIBRARY);
        if (c.connected)
            Connect();
        ScriptFailures(c.failures);
        const std::string path = m_folder + "/machine.dat";
        // Every failure yields 0, leaves no file at the target (ReadFileText gives "<missing>"),
        // shows exactly the case's prompts and cleans up the temporary files.
        EXPECT_EQ(Export(path), 0);
        EXPECT_EQ(ReadFileText(path), "<missing>");
        EXPECT_EQ(PromptTexts(), c.prompts);
        EXPECT_TRUE(PrivateFiles().empty());
    }
}

// A folder that takes no file (read-only, or full) is named with the file and the system's cause.
TEST_F(QmxConversionTest, AMapFileTheFolderDoesNotTakeIsNamedWithTheCause) {
    Register(TKVOLCOMP_LIBRARY);
    Register(QMXVOLCOMP_LIBRARY);
    Connect();
    // No one may make a file in /proc/self, root neither; a read-only folder stops an operator.
    const std::string locked = testing_support::MakeTempFolder("locked");
    std::vector<std::pair<std::string, std::string>> targets = {{"/proc/self/machine.dat", ""}};
    // Root ignores the folder's mode bits, so the read-only case, with EACCES as its expected
    // cause, runs only for other users.
    if (geteuid() != 0)
        targets.push_back({locked + "/machine.dat", fw::SystemErrorText(EACCES)});
    // 0555 keeps the folder readable but not writable; the mode is set back to 0755 after the
    // loop.
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    for (const auto& [target, cause] : targets) {
        SCOPED_TRACE(target);
        prompt.Clear();
        ScriptedExportChooser chooser;
        chooser.answer = target;
        CErrorMapCommands::Options options;
        options.datWriter = CQmxConversion();
        // An empty returned path means nothing was exported; two prompts follow: the write failure
        // with its cause, then the general export failure.
        EXPECT_EQ(CErrorMapCommands(options).OnFileExportVolcompDat(*m_doc, chooser), "");
        const std::vector<std::string> prompts = PromptTexts();
        ASSERT_EQ(prompts.size(), 2u);
        const std::string head = "The file " + target + " could not be written.\n\nCause: ";
        EXPECT_EQ(prompts[0].substr(0, head.size()), head);
        // Where the cause is not known ahead, as for /proc/self, it must still be more than a few
        // characters long.
        EXPECT_GT(prompts[0].size(), head.size() + 3) << prompts[0];
        if (!cause.empty()) {
            EXPECT_EQ(prompts[0].substr(head.size()), cause);
        }
        EXPECT_EQ(prompts[1], "The VolComp file could not be exported.");
        EXPECT_TRUE(PrivateFiles().empty());
    }
    chmod(locked.c_str(), 0755);
}

TEST_F(QmxConversionTest, ALinkAtThePrivateFolderIsRefusedByNameAndNothingIsWrittenWhereItLeads) {
    Register(TKVOLCOMP_LIBRARY);
    Register(QMXVOLCOMP_LIBRARY);
    Connect();
    const std::string runtime = testing_support::MakeTempFolder("runtime");
    const std::string elsewhere = testing_support::MakeTempFolder("elsewhere");
    // The link sits where the conversion's own folder under XDG_RUNTIME_DIR would be; the
    // conversion must refuse it by name through OwnFolder::kLinkFormat and leave the folder it
    // leads to empty.
    ASSERT_EQ(symlink(elsewhere.c_str(), (runtime + "/Orvane").c_str()), 0);
    // The override lasts only for this test's scope.
    const testing_support::ScopedEnvVar runtimeDir("XDG_RUNTIME_DIR", runtime);
    const std::string path = m_folder + "/machine.dat";
    EXPECT_EQ(Export(path), 0);
    EXPECT_EQ(ReadFileText(path), "<missing>");
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{
                  "The temporary file for the QMX conversion could not be created.\n\nCause: " +
                  fw::Format(fw::OwnFolder::kLinkFormat, (runtime + "/Orvane").c_str())}));
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere, error));
}

// Without Connect the missing controller is the only failure, shown first, followed by the
// command's own export failure prompt.
TEST_F(QmxConversionTest, TheDatCommandReportsAFailedConversion) {
    ScriptedExportChooser chooser;
    chooser.answer = m_folder + "/out.dat";
    Register(TKVOLCOMP_LIBRARY);
    Register(QMXVOLCOMP_LIBRARY);
    CErrorMapCommands::Options options;
    options.datWriter = CQmxConversion();
    CErrorMapCommands(options).OnFileExportVolcompDat(*m_doc, chooser);
    EXPECT_EQ(PromptTexts(),
              (std::vector<std::string>{kNoController, "The VolComp file could not be exported."}));
}

TEST_F(QmxConversionTest, AMapNoMachineCanHaveReachesNeitherTheConverterNorTheFile) {
    // X measured with a linear error growing by 0.1 mm per mm: far beyond 10 mm at its end. The
    // export names the run and step of the first such value before a map is made.
    CAxisData x = AxisAt(AOM_X, -250, 7);
    x.RemoveAll(0);
    AddRun(x, 0, Positions(-250, 50.0, 7),
           [](CStepData& step, double p) { step.SetData(DT_LINEAR, 0.1 * p, 1); });
    m_doc = MakeDocument(0, {x, AxisAt(AOM_Y, -200, 8), AxisAt(AOM_Z, -250, 6)});
    Register(TKVOLCOMP_LIBRARY);
    Register(QMXVOLCOMP_LIBRARY);
    Connect();
    const std::string path = m_folder + "/machine.dat";
    EXPECT_EQ(Export(path), 0);
    EXPECT_EQ(ReadFileText(path), "<missing>");
    const std::vector<std::string> prompts = PromptTexts();
    ASSERT_EQ(prompts.size(), 1u);
    // rfind at position 0 checks only the start of the message; the text after it is not pinned.
    EXPECT_EQ(prompts[0].rfind(
                  "The compensation file was not written because run 1 of the X-axis holds\na "
                  "linear error of -25.0000 mm at step 0 of the out-run (-250.000 mm along the axis).\n",
                  0),
              0u)
        << prompts[0];
    EXPECT_TRUE(PrivateFiles().empty());
}

} // namespace
