#pragma once

#include <string>

// A text loaded from the string table by its number; status texts travel as these.
class CStringRC {
public:
    CStringRC() = default;
    explicit CStringRC(unsigned id);
    explicit CStringRC(std::string text) : m_str(std::move(text)) {}
    virtual ~CStringRC() = default;

    std::string m_str;
};
