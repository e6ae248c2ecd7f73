#include "views/OrvaneViewGraphErrorMap.h"

#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"
#include "shell/AppData.h"
#include "views/GraphViewErrorMap.h"
#include "views/TreeViewErrorMap.h"
#include "views/ViewHost.h"

#include <QHBoxLayout>
#include <QSplitter>

COrvaneViewGraphErrorMap::COrvaneViewGraphErrorMap(COrvaneDoc& document, CViewHost& host, QWidget* parent)
    : QWidget(parent), m_document(document), m_host(host) {
    setObjectName("COrvaneViewGraphErrorMap");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("ErrorMapSplitter");
    m_splitter->setChildrenCollapsible(true);
    layout->addWidget(m_splitter);
    m_plot = new CGraphViewErrorMap(document, host);
    m_tree = new CTreeViewErrorMap(document);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_plot);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_tree->SetOnPicked([this] { m_plot->setFocus(); });
    // The panes are views of the document too and take every hint themselves.
    document.AddView(m_plot);
    document.AddView(m_tree);
    ShowDocumentSelection();
}

COrvaneViewGraphErrorMap::~COrvaneViewGraphErrorMap() {
    m_document.RemoveView(m_tree);
    m_document.RemoveView(m_plot);
}

void COrvaneViewGraphErrorMap::ShowDocumentSelection() {
    m_plot->SetDisplay(m_document.GetDisplayAxisSlot(), m_document.GetDisplayDataType());
}

void COrvaneViewGraphErrorMap::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_initialUpdate = true;
    const int width = int(std::min(m_host.AppData().GetGraphTreeWidth(), 100000u));
    const int total = std::max(m_splitter->width(), width + 1);
    m_splitter->setSizes({width, total - width});
    ShowDocumentSelection();
}

void COrvaneViewGraphErrorMap::hideEvent(QHideEvent* event) {
    // The width is shared with the measured-data graph and outlives the switch to another view.
    if (m_initialUpdate && !m_splitter->sizes().isEmpty())
        m_host.AppData().SetGraphTreeWidth(unsigned(std::max(0, m_splitter->sizes().front())));
    QWidget::hideEvent(event);
}

void COrvaneViewGraphErrorMap::OnUpdate(CDocumentView*, int hint) {
    if (hint == hint::kErrorMapSelection)
        ShowDocumentSelection();
    else if (hint == hint::kErrorMapComputed)
        m_plot->update();
    // The tree rebuilds itself on every hint.
}

bool COrvaneViewGraphErrorMap::OnUpdateCommand(fw::qt::CommandUi& ui) {
    return m_plot->OnUpdateCommand(ui);
}

bool COrvaneViewGraphErrorMap::OnCommand(unsigned id) {
    return m_plot->OnCommand(id);
}
