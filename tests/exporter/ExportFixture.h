#pragma once

// Shared by the tests of the export through the export program: a document whose map holds
// errors, a scripted prompt and captured event log in the context, and a fresh folder.

#include "errormap/ErrorMapCommands.h"
#include "exporter/HandOverFiles.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/ScriptedPrompt.h"
#include "shell/AppData.h"
#include "tests/common/TestHome.h"
#include "tests/errormap/DocumentExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace exporter_test {

using namespace errormap_test;

// The rigid bridge with errors on every axis, so that its file holds more than zeros.
inline std::unique_ptr<COrvaneDoc> ErringBridge() {
    auto errors = [](double scale) {
        return [scale](CStepData& step, double position) {
            step.SetData(DT_LINEAR, scale * 1e-5 * position, 1);
            step.SetData(DT_HOR_STRAIGHTNESS, scale * 2e-6 * std::sin(position / 300.0), 1);
            step.SetData(DT_PITCH, scale * 1e-7 * position, 1);
        };
    };
    return MakeDocument(0, {Rigid(MeasuredAxis(AOM_X, errors(1.0))), Rigid(MeasuredAxis(AOM_Y, errors(-2.0))),
                            Rigid(MeasuredAxis(AOM_Z, errors(0.5)))});
}

class ExportFixture : public ::testing::Test {
protected:
    ExportFixture() : m_scope(MakeContext()) {
        app.SetDefFilePath(m_folder + "/data");
        // The hand-over folder is the test home's: each test starts without hand-over files.
        unlink(CHandOverFiles::ImagePath().c_str());
        unlink(CHandOverFiles::NamePath().c_str());
    }

    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.prompt = &prompt;
        c.eventLog = &log;
        c.appData = &app;
        return c;
    }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const fw::ScriptedPrompt::Call& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }

    // The file the in-process export writes for the document.
    std::string InProcessFile(const COrvaneDoc& doc) {
        const std::string path = Path("in-process.cmp");
        EXPECT_EQ(CErrorMapCommands().CreateCompFile2(doc, path), 1);
        return ReadFileText(path);
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    fw::ScriptedPrompt prompt;
    fw::CaptureEventLog log;
    CAppData app;
    std::string m_folder = testing_support::MakeTempFolder("export");

private:
    fw::ScopedContext m_scope;
};

} // namespace exporter_test
