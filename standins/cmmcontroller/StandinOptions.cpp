#include "standins/cmmcontroller/StandinOptions.h"

#include "framework/core/Format.h"

#include <cmath>

namespace cmm_standin {

namespace {

// The whole number an option's value is, when it lies from low to high.
bool WholeNumber(const std::string& value, int low, int high, int& number) {
    // The result is false when ToInt reports the text not whole, or when the number lies outside
    // low to high, both ends included.
    bool whole = false;
    number = fw::ToInt(value, &whole);
    return whole && number >= low && number <= high;
}

} // namespace

bool StandinOptions::Parse(const std::vector<std::string>& args, StandinOptions& options,
                           std::string& error) {
    // Reset first so a reused options object keeps nothing from an earlier parse.
    options = StandinOptions();
    using Fault = CLineFaults::Kind;
    const std::pair<const char*, Fault> faultOptions[] = {{"--timeout-at", Fault::kTimeout},
                                                          {"--late-at", Fault::kLate},
                                                          {"--garble-at", Fault::kGarble},
                                                          {"--drop-line-at", Fault::kDropLine},
                                                          {"--machine-error-at", Fault::kMachineError}};
    bool haveKind = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The controller name is the only bare word accepted, and it may come before, between or
        // after the options.
        if (a == "kavor" || a == "brenmoor") {
            if (haveKind) {
                error = "say only once which controller to play";
                return false;
            }
            options.kind = a == "kavor" ? Kind::Kavor : Kind::Brenmoor;
            haveKind = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + a + "\"";
            return false;
        }
        // An empty next argument counts as missing; a next argument that itself starts with "--"
        // is still taken as the value.
        if (i + 1 == args.size() || args[i + 1].empty()) {
            error = a + " needs a value";
            return false;
        }
        // i moves past the value here, so the loop's own ++i lands on the next option.
        const std::string& value = args[++i];
        bool known = true;
        if (a == "--link") {
            options.link = value;
        } else if (a == "--log") {
            options.log = value;
        } else if (a == "--config") {
            options.config = value;
        } else if (a == "--folder") {
            options.folder = value;
        } else if (a == "--port") {
            if (!WholeNumber(value, 1, 255, options.port)) {
                error = "--port takes a port number from 1 to 255";
                return false;
            }
        } else if (a == "--time-scale") {
            bool whole = false;
            options.timeScale = fw::ToDouble(value, &whole);
            // Only finite values above zero pass; "0.5" makes simulated time run at half speed.
            if (!whole || !std::isfinite(options.timeScale) || options.timeScale <= 0.0) {
                error = "--time-scale takes a number above zero (2: the machine moves twice as fast)";
                return false;
            }
        } else if (a == "--position-write-delay") {
            // 0 means writes go as fast as they can; the cap keeps one write at a minute at most.
            if (!WholeNumber(value, 0, 60000, options.positionWriteDelayMs)) {
                error = "--position-write-delay takes milliseconds from 0 to 60000";
                return false;
            }
        } else {
            known = false;
            // The fault names are distinct, so at most one matches; the same fault option may be
            // given several times, and each one is kept.
            for (const auto& [name, kind] : faultOptions)
                if (a == name) {
                    // A fresh CLineFaults for each option checks this value on its own, and its
                    // error message is passed back unchanged.
                    CLineFaults check;
                    if (!check.Add(kind, value, error))
                        return false;
                    options.faults.emplace_back(kind, value);
                    known = true;
                }
        }
        if (!known) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // A missing controller name is reported only after every option has parsed, so an option error
    // is reported first.
    if (!haveKind) {
        error = "say which controller to play: kavor or brenmoor";
        return false;
    }
    return true;
}

} // namespace cmm_standin
