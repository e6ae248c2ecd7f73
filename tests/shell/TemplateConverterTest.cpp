/*
 * Checks that CTemplateConverter::Convert writes a converted copy beside each readable .cct
 * template, named with kPrefix, and counts only those copies. It also checks that c.txt is passed
 * over with no file and no message, while a missing file and a damaged file each get one prompt
 * message before the summary. The test installs a ScriptedPrompt in a scoped AppContext, so the
 * converter's messages are recorded instead of shown. It then inspects the folder and the recorded
 * calls.
 */
#include "document/TemplateConverter.h"

#include "tests/common/TestHome.h"

#include "document/OpticalOffsetData.h"
#include "framework/core/AppContext.h"
#include "framework/core/ArchiveWriter.h"
#include "framework/core/ScriptedPrompt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A template as the first version wrote it: untagged, a 16-bit axis count, six texts, no maps.
std::vector<uint8_t> V1Template(const char* description) {
    // Fields land in the writer's buffer in call order, and Bytes() returns them as the file's
    // whole content.
    fw::ArchiveWriter w;
    w.WriteUInt16(0);
    w.WriteInt32(3);
    w.WriteInt32(0);
    for (const char* s : {description, "comm", "conf", "fam", "creator", "dropped"})
        w.WriteString(s);
    w.WriteDouble(400.0);
    w.WriteDouble(900.0);
    for (uint32_t v : {10u, 20u, 3u, 4u, 9u})
        w.WriteUInt32(v);
    // A default-constructed COpticalOffsetData writes itself through its own Write, so the block
    // has whatever form that type produces.
    COpticalOffsetData().Write(w);
    return w.Bytes();
}

void Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, so each file is
    // complete before Convert opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // Reading in binary mode through rdbuf keeps the zero bytes of the header in the returned
    // string.
    s << in.rdbuf();
    return s.str();
}

TEST(TemplateConverter, WritesEachReadableV1TemplateBesideItAndCountsIt) {
    fw::ScriptedPrompt prompt;
    fw::AppContext c;
    c.prompt = &prompt;
    fw::ScopedContext context(c);
    const fs::path folder = testing_support::MakeTempFolder("convert_v1");
    Write(folder / "a.cct", V1Template("A"));
    Write(folder / "b.cct", V1Template("B"));
    Write(folder / "c.txt", V1Template("C"));
    // gone.cct is never written, so opening it fails; these three bytes are what makes damaged.cct
    // fail to read.
    Write(folder / "damaged.cct", {1, 2, 3});

    const unsigned count = CTemplateConverter::Convert(
        {(folder / "a.cct").string(), (folder / "b.cct").string(), (folder / "c.txt").string(),
         (folder / "gone.cct").string(), (folder / "damaged.cct").string()});
    // Only a.cct and b.cct count: c.txt has a template inside but the wrong extension.
    EXPECT_EQ(count, 2u);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(CTemplateConverter::kPrefix, 0) == 0)
            written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_THAT(written, testing::ElementsAre("Conveted from V1__a.cct", "Conveted from V1__b.cct"));
    const std::string header = std::string("\xFF\xFF\x03\x00\x17\x00", 6) + "CCmmCalibrationTemplate";
    // Only the start of the file is compared: the converted copy must open with exactly these
    // header bytes.
    EXPECT_EQ(Read(folder / "Conveted from V1__a.cct").substr(0, header.size()), header);

    const auto calls = prompt.Calls();
    // There is one message for each failing file, in input order, then the summary; c.txt adds
    // none.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Problem opening the file!");
    EXPECT_THAT(calls[1].text, testing::StartsWith("Failed to read calibration template."));
    EXPECT_EQ(calls[2].text, "2 templates have been converted.");
}

} // namespace
