/*
 * Decides which toolbars a view shows from the operator's switches. Data-collection views show
 * none. Document views show the three common bars, the 1-D laser bar everywhere except the 6-D
 * monitor, and the bar whose ViewOfBar matches the view. An unknown id gives no result at all,
 * which keeps it apart from a view that shows no bars.
 */
#include "shell/ViewToolBars.h"

#include "app/CommandIds.h"

std::optional<CViewToolBars::Flags> CViewToolBars::ShownFor(unsigned viewId,
                                                            const std::array<int, kCount>& switches) {
    Flags shown{};
    switch (viewId) {
    case cmd::kViewDataColl1D:
    case cmd::kViewDataColl6D:
        // Every flag stays false.
        return shown;
    case cmd::kViewLaser6D:
    case cmd::kViewLaser1D:
    case cmd::kViewGraph:
    case cmd::kViewGraphErrorMap:
    case cmd::kViewTable:
    case cmd::kViewReport:
        break;
    default:
        return std::nullopt;
    }
    shown[kViews] = switches[kViews] != 0;
    shown[kStandard] = switches[kStandard] != 0;
    shown[kImpExp] = switches[kImpExp] != 0;
    // The 1-D LASER bar goes with every document view but the 6-D monitor.
    shown[kLaser1D] = viewId != cmd::kViewLaser6D && switches[kLaser1D] != 0;
    // Starts at kMonitor, which skips the three common bars. kLaser1D maps to kViewLaser1D, so in
    // that view its flag is set again from the same switch.
    for (int bar = kMonitor; bar < kCount; ++bar)
        if (ViewOfBar(Bar(bar)) == viewId)
            shown[size_t(bar)] = switches[size_t(bar)] != 0;
    return shown;
}

unsigned CViewToolBars::ViewOfBar(Bar bar) {
    switch (bar) {
    case kMonitor:
        return cmd::kViewLaser6D;
    case kLaser1D:
        return cmd::kViewLaser1D;
    case kGraph:
        return cmd::kViewGraph;
    case kGraphEM:
        return cmd::kViewGraphErrorMap;
    case kTable:
        return cmd::kViewTable;
    case kReport:
        return cmd::kViewReport;
    default:
        return 0;
    }
}

unsigned CViewToolBars::ToggleCommand(Bar bar) {
    static constexpr unsigned kToggles[kCount] = {
        cmd::kToolBarViews,   cmd::kToolBarStandard, cmd::kToolBarImpExp,
        cmd::kToolBarMonitor, cmd::kToolBarLaser1D,  cmd::kToolBarGraph,
        cmd::kToolBarGraphEM, cmd::kToolBarTable,    cmd::kToolBarReport};
    // Indexed in the enum's order; kCount or any higher value gives 0.
    return bar < kCount ? kToggles[bar] : 0;
}
