#pragma once

#include "framework/core/Process.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

// What a printed PDF file holds: its text (pdftotext, one form feed after each page), the fonts it
// names and the size of its first page.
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

// The fonts the PDF file names, without their subset tags ("ABCDEF+DejaVuSans" is "DejaVuSans").
inline std::vector<std::string> Fonts(const std::string& pdf) {
    std::vector<std::string> fonts;
    QFile file(QString::fromStdString(pdf));
    if (!file.open(QIODevice::ReadOnly))
        return fonts;
    const std::string raw = file.readAll().toStdString();
    static const std::regex font(R"(/BaseFont\s*/(?:[A-Z]{6}\+)?([^\s/<>\[\]()]+))");
    for (auto m = std::sregex_iterator(raw.begin(), raw.end(), font); m != std::sregex_iterator(); ++m)
        fonts.push_back((*m)[1].str());
    return fonts;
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
