/*
 * Fills a dialog that lists the template folder and compares the chosen template with the CMM
 * values set through SetCmm. The constructor builds one property row per CTemplateComparison
 * heading, with empty value columns. The first showing fills the file list. A selection in that
 * list calls Choose, which reads the file, fills m_comparison and has ShowRows copy its texts into
 * the rows and the verdict. SetCmm replaces the whole comparison, so it belongs before any choice
 * is made.
 */
#include "docdialogs/DlgCompareTemplate.h"

#include "app/AppData.h"
#include "document/CmmCalibrationTemplate.h"
#include "document/RecordFile.h"
#include "framework/core/AppContext.h"
#include "framework/core/Paths.h"
#include "framework/qt/QtText.h"
#include "widgets/IconListBox.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgCompareTemplate::CDlgCompareTemplate(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Compare Templates with Current CMM ");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_files = new CIconListBox(this);
    m_files->setObjectName("files");
    m_files->SetStandardIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_files->setMinimumWidth(220);
    row->addWidget(m_files);

    auto* right = new QVBoxLayout;
    m_properties = new QTreeWidget(this);
    m_properties->setObjectName("properties");
    m_properties->setRootIsDecorated(false);
    m_properties->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_properties->setHeaderLabels({"Property", "Template", "CMM", "Unit"});
    m_properties->header()->setStretchLastSection(false);
    // The values need room for "-1200.00 (-25.00)" and the units for "[mm/s\xB2]".
    const QFontMetrics metrics = m_properties->fontMetrics();
    // Each width is at least a fixed floor and otherwise follows the current font, so larger fonts
    // widen the columns instead of cutting the numbers off.
    const int valueWidth = std::max(100, metrics.horizontalAdvance("-10000.00 (-100.00)") + 12);
    const int unitWidth = std::max(50, metrics.horizontalAdvance("[mm/s\u00B2]") + 12);
    const int propertyWidth = std::max(220, metrics.horizontalAdvance("Pos. SW Limit X") + 24);
    // The minimum width is the sum of the four columns plus a margin, so the table never has to
    // scroll sideways.
    m_properties->setMinimumWidth(propertyWidth + 2 * valueWidth + unitWidth + 24);
    m_properties->setColumnWidth(0, propertyWidth);
    m_properties->setColumnWidth(1, valueWidth);
    m_properties->setColumnWidth(2, valueWidth);
    m_properties->setColumnWidth(3, unitWidth);
    m_properties->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    m_properties->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    m_properties->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    // Row i of the tree belongs to heading i; ShowRows relies on that order when it reads rows by
    // index.
    for (const CTemplateComparison::Heading& heading : CTemplateComparison::Headings()) {
        auto* item = new QTreeWidgetItem(m_properties, {heading.property, {}, {}, ToQString(heading.unit)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(3, Qt::AlignCenter);
    }
    right->addWidget(m_properties);
    m_verdict = new QLabel(this);
    m_verdict->setObjectName("verdict");
    m_verdict->setWordWrap(true);
    // Before any choice, the verdict comes from a comparison that has no template yet.
    m_verdict->setText(ToQString(m_comparison.Verdict()));
    right->addWidget(m_verdict);
    row->addLayout(right, 1);
    layout->addLayout(row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A choice of the operator's (a click, the arrow keys): the focus alone makes the first entry
    // current without choosing it, and the verdict goes on saying what to choose.
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_files->selectedItems();
        if (!chosen.isEmpty())
            Choose(fw::qt::FromQPath(chosen.front()->text()));
    });
}

void CDlgCompareTemplate::SetCmm(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel,
                                 const tagCMMAXES& maxAccel, int tempComp) {
    // A fresh comparison drops any template that was already compared, and the shown rows keep
    // their old texts until the next Choose.
    m_comparison = CTemplateComparison(limits, maxVel, maxAccel, tempComp);
}

std::string CDlgCompareTemplate::Folder() const {
    // The folder is chosen in order: the folder set on the dialog, then the default template path
    // from the app data, then the standard template folder. An empty value at each step passes the
    // choice to the next.
    if (!m_folder.empty())
        return m_folder;
    const CAppData* appData = fw::Context().appData;
    const std::string folder = appData ? appData->GetDefTemplatePath() : std::string();
    return folder.empty() ? fw::Paths::TemplateFolder() : folder;
}

void CDlgCompareTemplate::showEvent(QShowEvent* event) {
    // The list is read only on the first showing, so hiding and showing the dialog again keeps the
    // entries and the selection.
    if (!m_shown) {
        m_shown = true;
        FillFiles();
    }
    QDialog::showEvent(event);
}

void CDlgCompareTemplate::FillFiles() {
    m_files->clear();
    QDir folder(fw::qt::ToQPath(Folder()));
    // Subfolders come first and .cct files after them, each group sorted by name.
    for (const QString& sub : folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name))
        m_files->AddString(sub);
    for (const QString& file : folder.entryList({"*.cct"}, QDir::Files, QDir::Name))
        m_files->AddString(file);
}

void CDlgCompareTemplate::Choose(const std::string& entry) {
    if (entry.empty())
        return;
    const std::string path = fw::Paths::Join(Folder(), entry);
    std::shared_ptr<CCmmCalibrationTemplate> read;
    try {
        // Choosing a subfolder, or a file that reads as failed, returns without touching the rows,
        // so the previous comparison stays on screen.
        if (fw::Paths::IsFolder(path) || !doc::ReadRecordFile(path, read))
            return;
    } catch (const std::exception& error) {
        // A partly read template gives no verdict.
        m_comparison.Clear(std::string("The template could not be read: ") + error.what());
        ShowRows();
        return;
    }
    // A read that succeeds but gives no template also leaves the rows as they were.
    if (!read)
        return;
    m_comparison.Fill(*read);
    ShowRows();
}

void CDlgCompareTemplate::ShowRows() {
    for (int i = 0; i < CTemplateComparison::kProperties; ++i) {
        QTreeWidgetItem* item = m_properties->topLevelItem(i);
        item->setText(1, ToQString(m_comparison.TemplateText(i)));
        item->setText(2, ToQString(m_comparison.CmmText(i)));
    }
    m_verdict->setText(ToQString(m_comparison.Verdict()));
}
