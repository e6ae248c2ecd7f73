#pragma once

#include <functional>
#include <string>

// The last net of a data-collection worker: an exception that escapes the run (a driver's, or the
// memory running out) ends the run as failed instead of ending the program with the operator's
// unsaved axes; the worker then cleans the run up as after any other fault.
class CRunGuard {
public:
    static constexpr const char* kStoppedText = "The data collection was stopped by an error:\n\n%s";
    static constexpr unsigned kFailed = 2;

    // Runs work and gives its result. When it throws: the event log gets the exception's text, stop
    // ends the run with the message for the operator, and the result is kFailed.
    static unsigned Run(const std::function<unsigned()>& work,
                        const std::function<void(const std::string& message)>& stop);
};
