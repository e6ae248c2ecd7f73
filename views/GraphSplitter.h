#pragma once

#include <QSplitter>

class CViewHost;

// The splitter of the two graph views: the tree on the left, the plot on the right, the tree's
// width kept in the settings, so it is shared by both views and survives the switches between them.
class CGraphSplitter : public QSplitter {
public:
    CGraphSplitter(CViewHost& host, QWidget* tree, QWidget* plot, QWidget* parent);

    // The stored width to the tree, at least 0.
    void ApplyTreeWidth();
    // The tree's width now to the settings; only once it has been shown.
    void StoreTreeWidth();

private:
    CViewHost& m_host;
};
