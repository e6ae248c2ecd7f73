#pragma once

#include "framework/core/ComponentServer.h"
#include "framework/core/DispatchTable.h"
#include "standins/volcompcommon/StandinError.h"
#include "standins/volcompcommon/StandinScript.h"

#include <memory>
#include <string>

// The base of the compensation-map stand-in objects. Methods and puts are operations: each clears
// the object's error state first and fails, doing nothing, when the script names it. A failing
// operation reports the way its component does: through the error object (Error, then CheckError),
// through the error object and a raised error, or (objects without an error object) by raising an
// error only. A property get that fails always raises.
class StandinObject : public fw::DispatchTable {
public:
    enum class Reporting { ErrorObject, ErrorObjectAndRaise, Raise };

    // The factory of a stand-in class T, constructed as T(host, script); creation fails when the
    // script names the ProgID.
    template <class T> static fw::ComponentServer::Factory Factory(std::string progId) {
        return [progId](fw::ComponentHost& host, fw::DispatchPtr& object) {
            StandinScript script(host.StorePath());
            if (script.Fails(progId))
                return fw::ComResult::Fail;
            object = std::make_shared<T>(host, script);
            return fw::ComResult::Ok;
        };
    }

protected:
    StandinObject(const std::string& progId, const StandinScript& script, Reporting reporting);

    void Member(const std::string& name, fw::InvokeKind kind, Handler handler);
    // The failure of the running call, reported as this object reports; returns what the call gives.
    fw::ComResult Failure(fw::DispatchCall& call, const std::string& text);
    const StandinScript& Script() const { return m_script; }

private:
    StandinScript m_script;
    Reporting m_reporting;
    std::shared_ptr<StandinError> m_error;
};
