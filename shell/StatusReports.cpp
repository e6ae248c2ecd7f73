/*
 * Builds the fixed texts of the message pane. Most are literals; two come from the string table by
 * id.
 */
#include "shell/StatusReports.h"

#include "framework/core/Format.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

std::string CStatusReports::Ready() {
    return "Ready";
}

std::string CStatusReports::RunFinished(const std::string& axis, const std::string& savedTo) {
    std::string text = "Data collection finished";
    if (!axis.empty())
        text += ": " + axis;
    // Example: axis "X" and an empty savedTo give "Data collection finished: X (the document is
    // not saved yet)"; with savedTo "run.ovd", the text ends in " saved in run.ovd".
    return text + (savedTo.empty() ? " (the document is not saved yet)" : " saved in " + savedTo);
}

std::string CStatusReports::RunAborted() {
    return "Data collection aborted: the run was not completed";
}

std::string CStatusReports::RunAbortedAfterKeptRun(int run) {
    // The loaded table string is used as the format, with the run number as its argument.
    return fw::Format(fw::LoadString(ids::kStrRunAbortedKeptRun).c_str(), run);
}

std::string CStatusReports::RunStoppedOnFault() {
    return fw::LoadString(ids::kStrRunStoppedOnFault);
}

std::string CStatusReports::RunStarted() {
    return "Data collection running...";
}

std::string CStatusReports::CloseAfterMove() {
    return "The CMM is moving: Orvane asks whether to close once the move has ended";
}

std::string CStatusReports::Saved(const std::string& path) {
    return "The document was saved in " + path;
}

std::string CStatusReports::MapCalculated() {
    return "The error map was calculated";
}

std::string CStatusReports::Exported(const std::string& path) {
    return "The error map was exported to " + path;
}

std::string CStatusReports::MapNotCalculated() {
    return "The error map was not calculated";
}

std::string CStatusReports::NotExported() {
    return "No compensation file was exported";
}
