/*
 * Checks that OrvGen turns a serialized document image into a compensation file in a process with
 * no window system. Before each test, SetUp clears the display variables and writes the zero
 * fixture's image to m_image. Convert runs the generator on a target and an image while capturing
 * standard error into m_stderr. The first test compares the written file with the fixture's
 * expected text, then walks the loaded shared objects to confirm that no Qt library came in. The
 * second test checks that each refused or failed conversion leaves its target as it was and
 * explains why on standard error.
 */
#include "exporter/OrvGen.h"

#include "errormap/ErrorMapCommands.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/FileIO.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/DocumentExport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <link.h>
#include <string>

using namespace errormap_test;

namespace {

// The library is used by a process without any window system.
class OrvBug : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the variables in SetUp means every test in the fixture runs with no display to
        // reach, as the class comment describes.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        std::unique_ptr<COrvaneDoc> doc = ZeroFixture();
        fw::ArchiveWriter ar;
        // The serialized fixture is the image every conversion below reads, so the ASSERT stops
        // the test at once if it cannot be written.
        doc->Serialize(ar);
        ASSERT_TRUE(fw::WriteFileAtomic(m_image, ar.Bytes()));
    }

    // Runs the conversion and keeps what the library's headless prompt wrote.
    int Convert(const std::string& out, const std::string& image) {
        // Capture must start before the call and be collected right after it; GetCapturedStderr
        // ends the capture, so each Convert call leaves only its own output in m_stderr.
        testing::internal::CaptureStderr();
        const int result = OrvGen().CreateCompFileDeserialize(out, image);
        m_stderr = testing::internal::GetCapturedStderr();
        return result;
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // Members are initialised in declaration order, so m_folder exists before m_image is built
    // from it; swapping the two declarations would build the image path from an empty string.
    std::string m_folder = testing_support::MakeTempFolder("orvbug");
    std::string m_image = m_folder + "/TempFile.txt";
    std::string m_stderr;
};

// Callback for dl_iterate_phdr, called once per loaded object; the null check skips entries
// without a name, and returning 0 keeps the walk going over every object.
int CountQtLibraries(dl_phdr_info* info, size_t, void* count) {
    if (info->dlpi_name && std::string(info->dlpi_name).find("libQt") != std::string::npos)
        ++*static_cast<int*>(count);
    return 0;
}

} // namespace

TEST_F(OrvBug, WritesTheVolCompFileOfAHandOverImageWithoutAWindowSystem) {
    // ASSERT rather than EXPECT, so the file comparison below never runs against a file that was
    // not written.
    ASSERT_EQ(Convert(Path("zero.cmp"), m_image), OrvGen::kWritten);
    EXPECT_EQ(ReadFileText(Path("zero.cmp")), ZeroFixtureFile());
    // An empty capture shows that the success path asks nothing on standard error.
    EXPECT_EQ(m_stderr, "");
    int qt = 0;
    // A count of zero after walking every loaded object shows the conversion did not load any
    // library whose name contains libQt.
    dl_iterate_phdr(&CountQtLibraries, &qt);
    EXPECT_EQ(qt, 0);
}

TEST_F(OrvBug, AnswersItsQuestionsHeadlessAndSaysWrittenOnlyWhenItWrote) {
    // A target with known content gives the overwrite case something whose survival can be
    // checked.
    ASSERT_TRUE(fw::WriteFileAtomic(Path("old.cmp"), std::string("old\r\n")));
    struct Case {
        const char* what;
        std::string target;
        std::string image;
        int result;
        const char* told; // on standard error
    };
    // Each case names the target, the image, the expected result and a piece of the standard error
    // text; for the last case that piece is empty, and find("") returns 0, so that case checks
    // only the result and the untouched target.
    const Case cases[] = {
        // The question's default answer (No) keeps it.
        {"an existing file", Path("old.cmp"), m_image, OrvGen::kExportFailed,
         "Do you want to overwrite this file?"},
        {"an image that is not there", Path("none.cmp"), Path("missing.txt"), OrvGen::kExportFailed,
         "could not be read"},
        {"a \".dat\" map, which is not made here", Path("map.dat"), m_image, OrvGen::kTargetRefused,
         CErrorMapCommands::kDatNotSupported},
        {"another extension", Path("map.txt"), m_image, OrvGen::kTargetRefused, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the target before and after the call shows the conversion left it unchanged,
        // whether it existed beforehand or not.
        const std::string before = ReadFileText(c.target);
        EXPECT_EQ(Convert(c.target, c.image), c.result);
        EXPECT_EQ(ReadFileText(c.target), before);
        EXPECT_NE(m_stderr.find(c.told), std::string::npos) << m_stderr;
    }
}
