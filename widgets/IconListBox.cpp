/*
 * A list widget whose delegate paints every row itself: the background, the icon from RowIcon, the
 * text at IconRow::TextX and the focus frame. It sizes each row with IconRow::Width at a fixed
 * 36-pixel height. Icons live in the item data under kIconRole. A set standard icon overrides
 * every row's own icon in RowIcon, even one added with AddIcon.
 */
#include "widgets/IconListBox.h"

#include "widgets/IconRow.h"
#include "widgets/QtRect.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// This role lies past Qt::UserRole, so the icon does not collide with Qt's own roles.
constexpr int kIconRole = Qt::UserRole + 1;

class IconRowDelegate : public QStyledItemDelegate {
public:
    explicit IconRowDelegate(CIconListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        // The base paint is never called, so the whole row must be filled first.
        p->fillRect(option.rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        const PixelRect row = ToPixelRect(option.rect);
        const QIcon icon = m_list->RowIcon(index.row());
        if (!icon.isNull()) {
            const PixelRect r = IconRow::IconRect(row);
            icon.paint(p, ToQRect(r));
        }
        // The text starts 40 pixels in with an icon and 4 without, so a row at left 0 puts it at
        // 40. It runs to the row's right edge and is centred vertically.
        const int x = IconRow::TextX(row, !icon.isNull());
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
        p->setFont(option.font);
        p->drawText(QRect(x, row.top, row.right - x, row.Height()), Qt::AlignLeft | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            // The style is given the background colour so that the focus frame can contrast with
            // it.
            focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, m_list);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int textWidth = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        // A 100-pixel text with an icon gives 40 + 100 + 4 = 144 pixels of width, and the list's
        // horizontal extent follows the widest row.
        return QSize(IconRow::Width(textWidth, !m_list->RowIcon(index.row()).isNull()), IconRow::kHeight);
    }

private:
    CIconListBox* m_list;
};

} // namespace

CIconListBox::CIconListBox(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new IconRowDelegate(this));
    // Each row's own size hint counts, so rows of different widths are measured one by one.
    setUniformItemSizes(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CIconListBox::AddString(const QString& text) {
    auto* item = new QListWidgetItem(text, this);
    if (!m_standardIcon.isNull())
        item->setData(kIconRole, m_standardIcon);
    // Returns the new row's index; sorting is off, so this is the last row.
    return row(item);
}

int CIconListBox::AddIcon(const QIcon& icon) {
    auto* item = new QListWidgetItem(QString(), this);
    item->setData(kIconRole, icon);
    return row(item);
}

void CIconListBox::SetStandardIcon(const QIcon& icon) {
    // Once a standard icon is set, this call cannot clear it.
    if (!icon.isNull())
        m_standardIcon = icon;
}

QIcon CIconListBox::RowIcon(int row) const {
    if (!m_standardIcon.isNull())
        return m_standardIcon;
    // A row out of range gives a null icon, so nothing is drawn for it.
    const QListWidgetItem* it = item(row);
    return it ? it->data(kIconRole).value<QIcon>() : QIcon();
}
