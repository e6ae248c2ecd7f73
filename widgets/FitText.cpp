#include "widgets/FitText.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

// The window manager's buttons and margins beside a title (icon, minimise, maximise, close).
constexpr int kTitleBarButtons = 130;

} // namespace

int TextRoom(const QLabel* label) {
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QChar('x')) / 2 : 0;
    return label->contentsRect().width() - 2 * label->margin() - indent - 4;
}

void FitTextToWidth(QLabel* label, const QFont& wanted) {
    label->setFont(wanted);
    const int room = TextRoom(label);
    QFont font = wanted;
    for (int px = QFontInfo(font).pixelSize();
         px > 6 && QFontMetrics(font).horizontalAdvance(label->text()) > room;)
        font.setPixelSize(--px);
    label->setFont(font);
}

void FitWindowTitle(QWidget* window) {
    // Title bars show the title in the bold form of the desktop's font.
    QFont font = QApplication::font();
    font.setBold(true);
    const int needed = QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarButtons;
    window->setMinimumWidth(std::max(window->minimumSizeHint().width(), needed));
}
