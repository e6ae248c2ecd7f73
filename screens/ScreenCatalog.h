#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

// One window that the screen-shot tool photographs: the class it shows (the PNG's name) and how to
// make it. The tool owns the widget, shows it, lets it paint and saves what it shows.
struct ScreenEntry {
    std::string className;
    std::function<QWidget*()> create;
};

using ScreenCatalog = std::vector<ScreenEntry>;
