#pragma once

// Shared by the tests of the export through the export program: a document whose map holds
// errors, a scripted prompt and captured event log in the context, and a fresh folder.

#include "app/AppData.h"
#include "errormap/ErrorMapCommands.h"
#include "exporter/HandOverFiles.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/ScriptedPrompt.h"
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

class ExportFixture : public ExportContextTest {
protected:
    ExportFixture() {
        // The hand-over folder is the test home's: each test starts without hand-over files.
        unlink(CHandOverFiles::ImagePath().c_str());
        unlink(CHandOverFiles::NamePath().c_str());
    }

    // The file the in-process export writes for the document.
    std::string InProcessFile(const COrvaneDoc& doc) {
        const std::string path = Path("in-process.cmp");
        EXPECT_EQ(CErrorMapCommands().CreateCompFile2(doc, path), 1);
        return ReadFileText(path);
    }
};

} // namespace exporter_test
