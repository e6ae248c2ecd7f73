#pragma once

// Documents for the tests of the error-map commands and the export: the zero fixture (three
// unerring axes of the rigid bridge) and its file.

#include "app/AppData.h"
#include "document/CalInfo.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/FileChooser.h"
#include "document/OrvaneDoc.h"
#include "errormap/ErrorMapModels.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/FileIO.h"
#include "framework/core/ScriptedPrompt.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/ErrorMapFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace errormap_test {

// A document of the template's model holding the axes, for CMM serial number (and file base name)
// serial.
inline std::unique_ptr<COrvaneDoc> MakeDocument(int volCompModel, const std::vector<CAxisData>& axes,
                                                const std::string& serial = "SN1",
                                                ErrorMapHook hook = ErrorMapModels()) {
    CCmmCalibrationTemplate calTemplate;
    calTemplate.SetCompModels(volCompModel, 0);
    calTemplate.GetAxisList() = axes;
    CCalInfo info;
    info.SetCmmSerialNo(serial);
    info.SetFileBaseName(serial);
    auto doc = std::make_unique<COrvaneDoc>(std::move(hook));
    doc->Initialize(calTemplate, info, false);
    return doc;
}

inline CAxisData Rigid(CAxisData axis) {
    axis.SetAxisType(AT_RIGID);
    return axis;
}

// The rigid bridge with three axes measured without errors.
inline std::unique_ptr<COrvaneDoc> ZeroFixture() {
    return MakeDocument(0,
                        {Rigid(MeasuredAxis(AOM_X)), Rigid(MeasuredAxis(AOM_Y)), Rigid(MeasuredAxis(AOM_Z))});
}

// The VolComp file of the zero fixture, byte for byte.
inline std::string ZeroFixtureFile() {
    std::string text = "129\r\n20\r\n0\r\n0.0000\r\n0.0000\r\n0.0000\r\n0.0000\r\n100.0000\r\n100.0000\r\n"
                       "100.0000\r\n0.000000\r\nSN1\r\n0\r\n0\r\n0\r\n";
    for (int i = 0; i < 460; ++i)
        text += "0.000000000000\r\n";
    return text;
}

inline std::string ReadFileText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!fw::ReadFileBytes(path, bytes))
        return "<missing>";
    return std::string(bytes.begin(), bytes.end());
}

// The export dialog as a test scripts it: records each request, answers the path or cancels.
class ScriptedExportChooser : public CFileChooser {
public:
    bool ChooseSaveFile(const std::string&, const std::string&, const std::string&, std::string&) override {
        ADD_FAILURE() << "the export asks with its own dialog";
        return false;
    }
    bool ChooseFile(const Request& r, std::string& chosenPath) override {
        requests.push_back(r);
        if (!answer)
            return false;
        chosenPath = *answer;
        return true;
    }
    std::optional<std::string> answer;
    std::vector<Request> requests;
};

// A scripted prompt, a captured event log and settings whose data folder is a fresh folder's, in
// the context for the lifetime of the test.
class ExportContextTest : public ::testing::Test {
protected:
    ExportContextTest() : m_scope(MakeContext()) { app.SetDefFilePath(m_dataFolder); }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const fw::ScriptedPrompt::Call& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    fw::ScriptedPrompt prompt;
    fw::CaptureEventLog log;
    CAppData app;
    std::string m_folder = testing_support::MakeTempFolder("export");
    std::string m_dataFolder = m_folder + "/data";

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.eventLog = &log;
        c.appData = &app;
        return c;
    }

    fw::ScopedContext m_scope;
};

} // namespace errormap_test
