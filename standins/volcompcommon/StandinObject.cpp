#include "standins/volcompcommon/StandinObject.h"

StandinObject::StandinObject(const std::string& progId, const StandinScript& script, Reporting reporting)
    : DispatchTable(progId), m_script(script), m_reporting(reporting) {
    // Objects that raise get neither an error object nor an Error member.
    if (reporting == Reporting::Raise)
        return;
    m_error = std::make_shared<StandinError>(progId);
    Member("Error", fw::InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(fw::DispatchPtr(m_error));
        return fw::ComResult::Ok;
    });
}

void StandinObject::Member(const std::string& name, fw::InvokeKind kind, Handler handler) {
    AddMember(name, kind, [this, name, kind, handler = std::move(handler)](fw::DispatchCall& c) {
        // Methods, puts and put-refs count as operations; a get leaves the error text as it is.
        const bool operation = kind != fw::InvokeKind::PropertyGet;
        if (operation && m_error)
            m_error->Clear();
        // The script is asked on every call, before the handler runs.
        if (m_script.Fails(Source(), name)) {
            const std::string text = "Scripted failure of " + Source() + "." + name;
            return operation ? Failure(c, text) : c.Raise(text);
        }
        return handler(c);
    });
}

fw::ComResult StandinObject::Failure(fw::DispatchCall& call, const std::string& text) {
    if (m_error)
        m_error->Set(text);
    // ErrorObject returns Ok with the text stored, while ErrorObjectAndRaise stores the text and
    // also raises.
    if (m_reporting == Reporting::ErrorObject)
        return fw::ComResult::Ok;
    return call.Raise(text);
}
