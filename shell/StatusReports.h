#pragma once

#include <string>

// What the main window's message pane says when a piece of work has ended: a run, a save, a
// calculation or an export, naming the file it went to, so the operator sees that it happened.
class CStatusReports {
public:
    // axis: the measured axis's name, empty when the run did not say; savedTo: the document file
    // when the run's end was saved, else empty.
    // What the pane says when nothing has happened yet: at the start and for a new document.
    static std::string Ready();
    static std::string RunFinished(const std::string& axis, const std::string& savedTo);
    // A run the operator ended (Abort, Cancel in a question), and one a fault ended.
    static std::string RunAborted();
    // The operator ended the collection before any step of the run after run (1-based): that one
    // stays as it was measured.
    static std::string RunAbortedAfterKeptRun(int run);
    static std::string RunStoppedOnFault();
    static std::string RunStarted();
    // A close requested during a move of the machine waits for the move's end.
    static std::string CloseAfterMove();
    static std::string Saved(const std::string& path);
    static std::string MapCalculated();
    // A calculation or export that did not end with its result replaces the last success text.
    static std::string MapNotCalculated();
    static std::string Exported(const std::string& path);
    static std::string NotExported();
};
