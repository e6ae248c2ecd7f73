#pragma once

#include "framework/core/Messages.h"
#include "framework/qt/FrameSubscription.h"

#include <vector>

// What a window that starts 1-D runs and alignments takes from the main frame (the wizard's 1-D
// data page, the single-axis dialog): how each of them ends, and the run's log lines for the
// document's comments.
inline std::vector<fw::qt::FrameSubscription> Run1dEndMessages() {
    namespace msg = fw::msg;
    return {{msg::kRunTimeStamp},         {msg::kRun1dFinished},   {msg::kRun1dAborted},
            {msg::kRun1dAbortByOperator}, {msg::kAlign1dFinished}, {msg::kAlign1dAborted}};
}
