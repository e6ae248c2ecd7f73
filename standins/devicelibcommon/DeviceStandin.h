#pragma once

#include "framework/core/StandinMark.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <type_traits>

// The state of one simulated device library: what a test scripted (results of the entry points and
// the readings the device gives) and the log of every call made into it.
//
// A script is text of lines "<name> <value> [<value> ...]": a function's name scripts its results,
// any other name a reading. The values are given out one per call in turn and the last one stays;
// a line for a name replaces what that name had. "#" starts a comment line.
class DeviceStandin {
public:
    // Applies a script; the text of the first bad line, or empty.
    std::string Script(const std::string& text);
    // Back to the device as it starts: nothing scripted, an empty log.
    void Reset();
    // The calls so far, one line each: the function's name and its arguments.
    std::string Log() const;
    // Script and Log for the control entry points: the text stays valid until the next call.
    const char* ScriptText(const char* text);
    const char* LogText();

    // Logs a call and gives its scripted result, or fallback when none is scripted. A result
    // scripted under resultName (a function's name with a suffix, "A55292CompMatTempC_r.2") comes
    // before one scripted under the function's name.
    int Call(const std::string& function, const std::string& arguments, int fallback = 0,
             const std::string& resultName = {});
    // Logs a call without a result of its own.
    void Note(const std::string& function, const std::string& arguments);
    // The next scripted value of a reading, or fallback.
    double Reading(const std::string& name, double fallback);

    // Arguments as the log shows them: integers in decimal, doubles with 10 significant digits,
    // floats with 6, pointers as "null" or "out".
    template <class... T> static std::string Args(const T&... values) {
        std::string out;
        ((out += out.empty() ? "" : " ", out += Text(values)), ...);
        return out;
    }

private:
    static std::string Text(double v);
    static std::string Text(float v);
    static std::string Text(long long v);
    template <class T> static std::string Text(const T& v) {
        if constexpr (std::is_pointer_v<T>)
            return v ? "out" : "null";
        else
            return Text(static_cast<long long>(v));
    }

    mutable std::mutex m_mutex;
    std::string m_scriptError;
    std::string m_logCopy;
    std::map<std::string, std::deque<std::string>> m_script;
    std::string m_log;
};

// The simulated device of this library.
DeviceStandin& Standin();

// The entry points through which a test scripts a stand-in library and reads its log, and the mark
// that tells the driver loading it that its readings are simulated.
#define DEVICE_STANDIN_CONTROL_ENTRY_POINTS                                                                  \
    FW_STANDIN_LIBRARY("simulated device library")                                                           \
    extern "C" __attribute__((visibility("default"))) const char* StandinScript(const char* text) {          \
        return Standin().ScriptText(text);                                                                   \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) const char* StandinCallLog() {                         \
        return Standin().LogText();                                                                          \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"))) void StandinReset() {                                  \
        Standin().Reset();                                                                                   \
    }
