#pragma once

#include "framework/core/DispatchTable.h"

#include <string>

// The error object of a compensation-map component: it tells whether the component's last operation
// failed (CheckError, true is -1) and why (Description). HasError answers the same and reports the
// text on standard error, as a component without windows shows its error.
class StandinError : public fw::DispatchTable {
public:
    explicit StandinError(const std::string& owner);

    void Clear() { m_text.clear(); }
    void Set(const std::string& text) { m_text = text.empty() ? "Unknown error" : text; }
    bool Failed() const { return !m_text.empty(); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
