#pragma once

#include <array>
#include <optional>

// The nine toolbars of the main window, in the order of their switches, and which of them a view
// shows: the views and file bars with every document view, the view's own bar besides, none
// during a data collection.
class CViewToolBars {
public:
    enum Bar { kViews, kStandard, kImpExp, kMonitor, kLaser1D, kGraph, kGraphEM, kTable, kReport, kCount };
    using Flags = std::array<bool, kCount>;

    // Which toolbars the view shows given the switches; empty for an id that is no view.
    static std::optional<Flags> ShownFor(unsigned viewId, const std::array<int, kCount>& switches);
    // The view a toolbar belongs to, 0 for the bars of every view (Views, Standard, Import/Export).
    static unsigned ViewOfBar(Bar bar);
    // The toggle command of a toolbar.
    static unsigned ToggleCommand(Bar bar);
};
