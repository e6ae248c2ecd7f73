/*
 * Holds the tree and plot side by side, the plot taking all extra width, and moves the tree width
 * to and from the settings.
 */
#include "views/GraphSplitter.h"

#include "app/AppData.h"
#include "views/ViewHost.h"

#include <algorithm>

CGraphSplitter::CGraphSplitter(CViewHost& host, QWidget* tree, QWidget* plot, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), m_host(host) {
    setChildrenCollapsible(true);
    addWidget(tree);
    addWidget(plot);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

void CGraphSplitter::ApplyTreeWidth() {
    const int width = int(std::min(m_host.AppData().GetGraphTreeWidth(), 100000u));
    // Example: a stored 250 in a 150-wide splitter gives sizes 250 and 1, so the plot keeps at
    // least one pixel.
    const int total = std::max(this->width(), width + 1);
    setSizes({width, total - width});
}

void CGraphSplitter::StoreTreeWidth() {
    if (!sizes().isEmpty())
        m_host.AppData().SetGraphTreeWidth(unsigned(std::max(0, sizes().front())));
}
