#include "widgets/AboutDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLegalNotice =
    "Warning: this computer program is protected by copyright law and international treaties. "
    "Unauthorized reproduction or distribution of this program, or any portion of it, may result in "
    "severe civil and criminal penalties.";

QLabel* Value(QWidget* parent, int id, const std::string& text) {
    auto* label = new QLabel(QString::fromLocal8Bit(text.c_str()), parent);
    label->setObjectName(QString::number(id));
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Orvane");

    auto* icon = new QLabel(this);
    QIcon programIcon = QApplication::windowIcon();
    if (programIcon.isNull())
        programIcon = style()->standardIcon(QStyle::SP_ComputerIcon);
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* comments = Value(this, 1288, kComments);
    QFont bold = comments->font();
    bold.setBold(true);
    comments->setFont(bold);

    auto* grid = new QGridLayout;
    grid->addWidget(comments, 0, 0, 1, 2);
    const struct {
        const char* caption;
        int id;
        std::string text;
    } rows[] = {
        {"Part Number:", 1290, kInternalName}, {"Version:", 1289, std::string(kFileVersion) + kPlatform},
        {"Build Type:", 1291, kSpecialBuild},  {"Computer:", 1271, ComputerName()},
        {"User:", 1270, UserName()},
    };
    int row = 1;
    for (const auto& r : rows) {
        grid->addWidget(new QLabel(r.caption, this), row, 0);
        grid->addWidget(Value(this, r.id, r.text), row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(grid, 1);

    auto* notice = new QLabel(kLegalNotice, this);
    notice->setWordWrap(true);
    notice->setFrameShape(QFrame::StyledPanel);
    notice->setMargin(6);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(notice);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

CAboutDlg::~CAboutDlg() = default;

std::string CAboutDlg::ComputerName() {
    std::vector<char> name(256, '\0');
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

std::string CAboutDlg::UserName() {
    // The account the program runs as; USER only where the password database has no entry.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}
