#include "runs/ui/WizardSheet.h"

#include "framework/qt/QtText.h"
#include "runs/ui/WizardPage.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

CWizardSheet::CWizardSheet(const std::string& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(fw::qt::ToQString(caption));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // A dialog of the main window: the window manager keeps it above that window (a plain window
    // would be buried by a click on the main window).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_caption = new QLabel;
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_stack = new QStackedWidget;
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_back = new QPushButton("< &Back");
    m_next = new QPushButton("&Next >");
    m_finish = new QPushButton("&Finish");
    m_cancel = new QPushButton("Cancel");
    m_help = new QPushButton("&Help");
    m_cancel->hide();
    m_finish->hide();
    for (QPushButton* b : {m_back, m_next, m_finish, m_cancel, m_help})
        b->setAutoDefault(false);
    connect(m_back, &QPushButton::clicked, this, [this] { OnBack(); });
    connect(m_next, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { OnFinish(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_stack, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
}

void CWizardSheet::AddPage(CWizardPage* page) {
    page->SetSheet(this);
    m_pages.push_back(page);
    m_stack->addWidget(page);
}

CWizardPage* CWizardSheet::Page(int index) const {
    return index >= 0 && index < PageCount() ? m_pages[size_t(index)] : nullptr;
}

bool CWizardSheet::SetActivePage(int index) {
    CWizardPage* page = Page(index);
    if (!page || !page->OnSetActive())
        return false;
    ShowPage(index);
    return true;
}

void CWizardSheet::ShowPage(int index) {
    m_active = index;
    m_stack->setCurrentIndex(index);
    m_caption->setText(m_pages[size_t(index)]->Caption());
}

void CWizardSheet::SetWizardButtons(unsigned buttons) {
    m_buttons = buttons;
    m_back->setEnabled((buttons & kBack) != 0);
    m_next->setEnabled((buttons & kNext) != 0);
    m_finish->setVisible((buttons & kFinish) != 0);
    m_finish->setEnabled((buttons & kFinish) != 0);
    m_next->setVisible((buttons & kFinish) == 0);
}

void CWizardSheet::Minimise() {
    // Out of the way of the run's view. Iconifying is no choice: a window manager iconifies a
    // dialog together with the main window it belongs to.
    hide();
}

void CWizardSheet::Restore() {
    show();
    raise();
    activateWindow();
}

bool CWizardSheet::IsCollectingData() const {
    for (CWizardPage* page : m_pages)
        if (page->IsCollectingData())
            return true;
    return false;
}

void CWizardSheet::OnNext() {
    CWizardPage* page = ActivePage();
    if (!page || !m_next->isEnabled() || !page->OnWizardNext())
        return;
    SetActivePage(m_active + 1);
}

void CWizardSheet::OnBack() {
    CWizardPage* page = ActivePage();
    if (!page || !m_back->isEnabled() || !page->OnWizardBack())
        return;
    SetActivePage(m_active - 1);
}

void CWizardSheet::OnFinish() {
    if (CWizardPage* page = ActivePage())
        page->OnWizardFinish();
    close();
}

void CWizardSheet::closeEvent(QCloseEvent* event) {
    // Closing in the middle of a run would leave the worker without its page.
    if (IsCollectingData()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CWizardSheet::reject() {
    // Escape closes like the close box, with the same rule.
    if (!IsCollectingData())
        QDialog::reject();
}
