/*
 * Shows the driver's log as a scrolled list of fixed-height rows. Update copies the lines,
 * measures each in its style's font to grow the content width, hands them to the layout and resets
 * the scroll bars, follows the end while auto-scroll is on, then repaints. paintEvent draws just
 * the rows the exposed rectangle covers, shifted by both scroll values. The fonts are fitted to
 * the row height once, on first use, and kept in mutable members.
 */
#include "widgets/WndCmmComm.h"

#include "framework/core/LineSource.h"
#include "framework/qt/QtText.h"
#include "widgets/QtColor.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMetaMethod>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

QFont LogFont(int lineHeight, bool italic) {
    QFont f("MS Sans Serif");
    f.setWeight(QFont::Bold);
    f.setItalic(italic);
    // The substitute face may run taller than the face the log was laid out for: shrink it
    // until a line fits its row.
    auto fits = [&](int size) {
        f.setPixelSize(size);
        return QFontMetrics(f).height() <= lineHeight;
    };
    // Each size tried loads a font of its own: start from the size the first measure points at.
    int size = lineHeight;
    f.setPixelSize(size);
    const int height = QFontMetrics(f).height();
    if (height > lineHeight) {
        // Guess by proportion, then correct: with rows of 16 pixels and a measured height of 19
        // the guess is 256 / 19 = 13, it climbs while 14 and 15 still fit, then steps down while
        // the size is too tall.
        size = std::clamp(lineHeight * lineHeight / height, 1, lineHeight - 1);
        while (size < lineHeight - 1 && fits(size + 1))
            ++size;
        while (size > 1 && !fits(size))
            --size;
    }
    f.setPixelSize(size);
    return f;
}

} // namespace

CWndCmmComm::CWndCmmComm(unsigned clearCommand, QWidget* parent)
    : QAbstractScrollArea(parent), m_layout(logicalDpiY()), m_clearCommand(clearCommand),
      m_menu(new QMenu(this)) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::ArrowCursor);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, ToQColor(CCmmCommLayout::kBackground));
    palette.setColor(QPalette::Base, ToQColor(CCmmCommLayout::kBackground));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);

    QAction* clear = m_menu->addAction(tr("Clear"));
    connect(clear, &QAction::triggered, this, [this] { MenuCommand(m_clearCommand); });
    UpdateScrollBars();
}

const QFont* CWndCmmComm::Fonts() const {
    if (!m_fontsFitted) {
        const int h = m_layout.LineHeight();
        // Sent and received lines share the upright font and both arrow kinds share the italic
        // one, so only two fittings run.
        m_fonts[CCmmCommLayout::kSentFont] = m_fonts[CCmmCommLayout::kReceivedFont] = LogFont(h, false);
        m_fonts[CCmmCommLayout::kLeftArrowFont] = m_fonts[CCmmCommLayout::kRightArrowFont] = LogFont(h, true);
        m_fontsFitted = true;
    }
    return m_fonts;
}

void CWndCmmComm::AssociateList(fw::LineSource* log) {
    m_log = log;
    Update();
}

void CWndCmmComm::Update() {
    // Without a log the copy is empty and the window shows nothing.
    std::vector<std::string> lines = m_log ? m_log->ReadLines() : std::vector<std::string>{};
    bool widened = false;
    if (!lines.empty()) {
        const QFont* fonts = Fonts();
        const QFontMetrics metrics[] = {QFontMetrics(fonts[0]), QFontMetrics(fonts[1]),
                                        QFontMetrics(fonts[2]), QFontMetrics(fonts[3])};
        for (const std::string& line : lines) {
            const int width =
                metrics[CCmmCommLayout::StyleOf(line).font].horizontalAdvance(fw::qt::ToQString(line));
            // Four pixels beyond the text's advance cover the 2-pixel indent paintEvent draws at,
            // with as much again on the right.
            widened |= m_layout.NoteLineWidth(width + 4);
        }
    }
    // The scroll ranges are recomputed only when the layout or a wider line reports a change.
    if (m_layout.SetLines(std::move(lines)) || widened)
        UpdateScrollBars();
    // Auto-scroll moves only when the lines are taller than the viewport; a shorter log stays at
    // the top.
    if (m_autoScroll && m_layout.ContentHeight() > viewport()->height())
        verticalScrollBar()->setValue(m_layout.AutoScrollPosition(viewport()->height()));
    viewport()->update();
}

void CWndCmmComm::Clear() {
    if (m_log)
        m_log->Clear();
    Update();
}

bool CWndCmmComm::OnCommand(unsigned id) {
    if (id != m_clearCommand)
        return false;
    Clear();
    return true;
}

void CWndCmmComm::MenuCommand(unsigned id) {
    // With a listener the command goes only to it, and the window clears itself only if the owner
    // routes the command back to OnCommand.
    if (isSignalConnected(QMetaMethod::fromSignal(&CWndCmmComm::Command)))
        emit Command(id);
    else
        OnCommand(id);
}

void CWndCmmComm::UpdateScrollBars() {
    const QSize page = viewport()->size();
    QScrollBar* v = verticalScrollBar();
    v->setSingleStep(m_layout.LineHeight());
    v->setPageStep(page.height());
    v->setRange(
        0, CCmmCommLayout::ClampScroll(m_layout.ContentHeight(), m_layout.ContentHeight(), page.height()));
    QScrollBar* h = horizontalScrollBar();
    // A click on a horizontal arrow moves six row heights.
    h->setSingleStep(6 * m_layout.LineHeight());
    h->setPageStep(page.width());
    h->setRange(0,
                CCmmCommLayout::ClampScroll(m_layout.ContentWidth(), m_layout.ContentWidth(), page.width()));
}

void CWndCmmComm::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const int x = -horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    const QRect clip = event->rect();
    int first = 0;
    int last = 0;
    // first and last come back as a half-open range of line indices for the exposed band in
    // content coordinates.
    m_layout.VisibleLines(y + clip.top(), clip.height(), first, last);
    const int lineHeight = m_layout.LineHeight();
    const int width = std::max(m_layout.ContentWidth(), viewport()->width());
    // Fonts are fitted only when there is a row to draw, so a hidden or empty log never loads
    // them.
    const QFont* fonts = last > first ? Fonts() : nullptr;
    for (int i = first; i < last; ++i) {
        const std::string& line = m_layout.Lines()[size_t(i)];
        const CCmmCommLayout::LineStyle style = CCmmCommLayout::StyleOf(line);
        p.setFont(fonts[style.font]);
        p.setPen(ToQColor(style.colour));
        p.drawText(QRect(x + 2, i * lineHeight - y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   fw::qt::ToQString(line));
    }
}

void CWndCmmComm::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void CWndCmmComm::mouseDoubleClickEvent(QMouseEvent* event) {
    m_autoScroll = !m_autoScroll;
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CWndCmmComm::contextMenuEvent(QContextMenuEvent* event) {
    m_menu->popup(event->globalPos());
}
