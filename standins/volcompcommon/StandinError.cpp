/*
 * Exposes, as three read-only members, the failure text that its owner sets and clears; an empty
 * text means no failure.
 */
#include "standins/volcompcommon/StandinError.h"

#include <cstdio>

StandinError::StandinError(const std::string& owner) : DispatchTable(owner + ".Error") {
    using fw::InvokeKind;
    AddMember("HasError", InvokeKind::Method, [this](fw::DispatchCall& c) {
        // Only HasError prints, and only while there is a failure.
        if (Failed())
            std::fprintf(stderr, "%s: %s\n", Source().c_str(), m_text.c_str());
        c.Return(fw::Variant::Bool(Failed()));
        return fw::ComResult::Ok;
    });
    AddMember("CheckError", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(fw::Variant::Bool(Failed()));
        return fw::ComResult::Ok;
    });
    AddMember("Description", InvokeKind::PropertyGet, [this](fw::DispatchCall& c) {
        c.Return(m_text);
        return fw::ComResult::Ok;
    });
}
