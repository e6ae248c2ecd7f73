#pragma once

#include "framework/core/Process.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <regex>
#include <string>

// What a printed PDF file holds: its text (pdftotext, one form feed after each page) and the
// size of its first page.
namespace pdf_probe {

inline std::string Text(const std::string& pdf) {
    const std::string out = pdf + ".txt";
    const fw::Process::Result r =
        fw::Process::Run({"pdftotext", "-layout", pdf, out}, {}, fw::Process::kInfinite);
    if (!r.started || r.exitCode != 0)
        return {};
    QFile file(QString::fromStdString(out));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

inline int Pages(const std::string& text) {
    return int(std::count(text.begin(), text.end(), '\f'));
}

// True when the first page is taller than wide.
inline bool Portrait(const std::string& pdf) {
    QFile file(QString::fromStdString(pdf));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::string raw = file.readAll().toStdString();
    std::smatch m;
    static const std::regex box(R"(/MediaBox\s*\[\s*[-\d.]+\s+[-\d.]+\s+([-\d.]+)\s+([-\d.]+)\s*\])");
    if (!std::regex_search(raw, m, box))
        return false;
    return std::stod(m[2].str()) > std::stod(m[1].str());
}

} // namespace pdf_probe
