/*
 * Shows a LineList read-only, one unwrapped line per row, with mouse selection, copy, select all
 * and the look of a QPlainTextEdit. The vertical scroll bar counts lines, while the horizontal one
 * counts pixels up to m_widest, the widest line measured so far. setLines replaces the lines and
 * appendLines adds a tail; both reset or extend the measurement and report the change to
 * m_observer as (start, removed, added). The selection runs between m_anchor and m_cursor in
 * either order. Painting lays out only the rows in the exposed rect, each with its own
 * QTextLayout.
 */
#include "ui/LinePane.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// What a QPlainTextEdit leaves around its text, and its horizontal scroll step.
constexpr int kMargin = 4;
// Pixels per horizontal scroll-bar step.
constexpr int kHorizontalStep = 20;
// How many of the longest lines (by characters) are measured when lines arrive.
constexpr qsizetype kMeasured = 16;

// Word characters for double-click selection: letters, digits, underscore and combining marks.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

} // namespace

LinePane::LinePane(QWidget* parent) : QAbstractScrollArea(parent) {
    // A QPlainTextEdit takes its font and palette from the application's entries for its class
    // where the platform sets them; so does this pane, to look the same.
    const QFont editorFont = QApplication::font("QPlainTextEdit");
    if (editorFont != QApplication::font())
        setFont(editorFont);
    const QPalette editorPalette = QApplication::palette("QPlainTextEdit");
    if (editorPalette != QApplication::palette())
        setPalette(editorPalette);

    setFocusPolicy(Qt::StrongFocus);
    // The pane takes no typed text, so input method events are switched off.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setBackgroundRole(QPalette::Base);
    // The viewport is filled with Base before paintEvent, which then draws only text and
    // highlights.
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Row height and space width must be known before any layout, scrolling or hit test.
    updateMetrics();
}

LinePane::~LinePane() = default;

void LinePane::setLines(const LineList& lines) {
    // Kept for the observer, which is told how many old lines went away.
    const int removed = lineCount();
    m_lines = lines;
    // Anchor and cursor are set equal, so nothing is selected.
    m_anchor = m_cursor = {};
    m_dragging = false;
    m_autoScroll.stop();
    // Measured from scratch, since the old widest line may be gone.
    m_widest = 0;
    measureWidest(0);
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    if (m_observer)
        m_observer(0, removed, lineCount());
}

void LinePane::appendLines(const LineList& source, int from) {
    const int before = lineCount();
    // A negative start counts from 0. A start at or past the source's end adds nothing and does
    // not notify the observer.
    from = std::max(from, 0);
    if (from >= source.Count())
        return;
    // As a QPlainTextEdit does: a view showing the last line follows the end as lines come in.
    const bool atBottom = isVisible() && kMargin + (before - verticalScrollBar()->value()) * m_lineHeight <=
                                             viewport()->height();
    m_lines.addFrom(source, from);
    // Only the new lines are measured; m_widest keeps the maximum over the old ones.
    measureWidest(before);
    updateScrollBars();
    if (atBottom)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
    if (m_observer)
        m_observer(before, 0, lineCount() - before);
}

QString LinePane::toPlainText() const {
    return m_lines.join(u"\n");
}

QString LinePane::selectedText() const {
    // from is the earlier of anchor and cursor, whichever way the drag went.
    auto [from, to] = std::minmax(m_anchor, m_cursor);
    if (from == to || m_lines.Count() == 0)
        return {};
    QString scratch;
    if (from.line == to.line)
        return m_lines.view(from.line, scratch).mid(from.column, to.column - from.column).toString();
    qsizetype size = m_lines.sizeOf(from.line) - from.column + to.column;
    for (int i = from.line + 1; i < to.line; ++i)
        size += m_lines.sizeOf(i) + 1;
    QString text;
    text.reserve(size + 1);
    text += m_lines.view(from.line, scratch).mid(from.column);
    for (int i = from.line + 1; i < to.line; ++i) {
        text += u'\n';
        text += m_lines.view(i, scratch);
    }
    text += u'\n';
    text += m_lines.view(to.line, scratch).left(to.column);
    return text;
}

void LinePane::selectAll() {
    if (lineCount() == 0)
        return;
    m_anchor = {};
    // The cursor goes to the end of the last line, so everything lies between the anchor and it.
    m_cursor = {lineCount() - 1, static_cast<int>(m_lines.sizeOf(lineCount() - 1))};
    viewport()->update();
}

void LinePane::copy() const {
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LinePane::selectLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    m_anchor = {index, 0};
    m_cursor = {index, static_cast<int>(m_lines.sizeOf(index))};
    // Centres the line; QScrollBar clamps a negative value to 0 near the top.
    verticalScrollBar()->setValue(index - linesInView() / 2);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

bool LinePane::event(QEvent* event) {
    // The pane's own keys win over any shortcut of the window, as in a text edit.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a KeyPress to this pane instead of
        // firing the window's shortcut.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LinePane::layOut(QTextLayout& layout, int line) const {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setText(m_lines.Get(line));
    layout.setFont(font());
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // One row with no wrapping, so each document line stays one screen row.
    QTextLine row = layout.createLine();
    if (row.isValid())
        row.setLineWidth(std::numeric_limits<int>::max() / 256);
    layout.endLayout();
}

qreal LinePane::lineLeft() const {
    // Text starts kMargin in and shifts left by the horizontal scroll.
    return kMargin - horizontalScrollBar()->value();
}

int LinePane::linesInView() const {
    // At least 1, so the page step and the range stay sensible in a tiny viewport: a height of 40
    // with rows of 16 gives (36)/16 = 2.
    return std::max(1, (viewport()->height() - kMargin) / m_lineHeight);
}

void LinePane::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = event->rect();
    const int first = verticalScrollBar()->value();
    const qreal left = lineLeft();
    const auto [from, to] = std::minmax(m_anchor, m_cursor);
    // As in a text edit: the selection in the window's colours while the pane has the focus.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));

    qreal widest = m_widest;
    // Skips the rows above the exposed rect: with area.top 100, kMargin 4 and row 16, painting
    // starts 6 lines below first.
    const int start = first + std::max(0, (area.top() - kMargin) / m_lineHeight);
    for (int i = start; i < lineCount(); ++i) {
        const int top = kMargin + (i - first) * m_lineHeight;
        if (top > area.bottom())
            break;
        QTextLayout layout;
        layOut(layout, i);
        QList<QTextLayout::FormatRange> ranges;
        // The first selected line is highlighted from from.column, the last up to to.column, and
        // the lines between whole.
        if (from != to && i >= from.line && i <= to.line) {
            const int begin = i == from.line ? from.column : 0;
            const int end = i == to.line ? to.column : static_cast<int>(m_lines.sizeOf(i));
            if (end > begin)
                ranges.append({begin, end - begin, selected});
        }
        layout.draw(&painter, QPointF(left, top), ranges);
        // measureWidest lays out only the lines with the most characters, so a shorter line drawn
        // wider in pixels is caught here.
        const qreal width = layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
        widest = std::max(widest, width);
        // A selected line end shows as a space's width of highlight, as a text edit draws it.
        if (from != to && i >= from.line && i < to.line)
            painter.fillRect(QRectF(left + width, top, m_spaceWidth, m_lineHeight), selected.background());
    }
    if (widest > m_widest) {
        m_widest = widest;
        // Not from inside the paint: a scroll bar that appears resizes the viewport.
        QTimer::singleShot(0, this, [this] { updateScrollBars(); });
    }
}

void LinePane::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Paint reads the scroll values directly, so any scroll only needs a full repaint.
void LinePane::scrollContentsBy(int, int) {
    viewport()->update();
}

void LinePane::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    QScrollBar* vertical = verticalScrollBar();
    // Home and End scroll to the top or bottom; the pane has no text cursor to move.
    if (event->matches(QKeySequence::MoveToStartOfDocument) || event->key() == Qt::Key_Home) {
        vertical->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    }
    if (event->matches(QKeySequence::MoveToEndOfDocument) || event->key() == Qt::Key_End) {
        vertical->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    }
    // Arrows and page keys scroll.
    QAbstractScrollArea::keyPressEvent(event);
}

LinePane::Position LinePane::positionAt(QPoint point) const {
    if (lineCount() == 0)
        return {};
    const int offset = point.y() - kMargin;
    // Rounds toward minus infinity above the text: with rows of 16, an offset of -1 or -16 gives
    // row -1 and -17 gives -2, before the clamp.
    const int row = offset < 0 ? -1 - (-offset - 1) / m_lineHeight : offset / m_lineHeight;
    const int line = std::clamp(verticalScrollBar()->value() + row, 0, lineCount() - 1);
    QTextLayout layout;
    layOut(layout, line);
    // The column nearest the point, in the line's own coordinates.
    const int column = layout.lineCount() > 0 ? layout.lineAt(0).xToCursor(point.x() - lineLeft()) : 0;
    return {line, column};
}

void LinePane::dragTo(QPoint point) {
    const Position at = positionAt(point);
    // Repaints only when the cursor actually moved.
    if (at != m_cursor) {
        m_cursor = at;
        viewport()->update();
    }
}

void LinePane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Position at = positionAt(event->position().toPoint());
    m_cursor = at;
    // Shift keeps the old anchor, so the click extends the selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = at;
    m_dragging = true;
    viewport()->update();
}

void LinePane::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    // While dragging outside the viewport, a 50 ms timer keeps scrolling; coming back inside stops
    // it.
    if (viewport()->rect().contains(point))
        m_autoScroll.stop();
    else if (!m_autoScroll.isActive())
        m_autoScroll.start(50, this);
    dragTo(point);
}

void LinePane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    m_autoScroll.stop();
    // Fills the primary selection where the platform has one.
    setClipboardSelection();
}

void LinePane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const Position at = positionAt(event->position().toPoint());
    const QString text = m_lines.Get(at.line);
    int begin = at.column;
    int end = at.column;
    // On a word character the selection grows both ways: clicking column 2 of "foo_bar baz"
    // selects columns 0 to 7. Any other character is selected alone, and past the end nothing is
    // selected.
    if (end < text.size() && isWordCharacter(text[end])) {
        while (begin > 0 && isWordCharacter(text[begin - 1]))
            --begin;
        while (end < text.size() && isWordCharacter(text[end]))
            ++end;
    } else if (end < text.size()) {
        ++end;
    }
    m_anchor = {at.line, begin};
    m_cursor = {at.line, end};
    // A double-click ends any drag begun by its first press.
    m_dragging = false;
    viewport()->update();
    setClipboardSelection();
}

void LinePane::contextMenuEvent(QContextMenuEvent* event) {
    // The entries and their translations are those of a read-only text edit.
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, [this] { copy(); });
    menu.addSeparator();
    QAction* selectAllAction =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(lineCount() > 0);
    connect(selectAllAction, &QAction::triggered, this, [this] { selectAll(); });
    // exec blocks until the menu closes, and the actions act on this pane.
    menu.exec(event->globalPos());
}

void LinePane::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The selection colours depend on focus, so focus changes repaint.
    viewport()->update();
}

void LinePane::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LinePane::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes the row height, space width and every line width, so all are measured
        // again.
        updateMetrics();
        m_widest = 0;
        measureWidest(0);
        updateScrollBars();
        viewport()->update();
    }
}

void LinePane::timerEvent(QTimerEvent* event) {
    // Only ticks of m_autoScroll are handled here.
    if (event->timerId() != m_autoScroll.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    // The timer has no mouse event, so the pointer is read from QCursor. The view scrolls one step
    // toward each side the pointer lies outside, then the selection extends to it.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    const QRect view = viewport()->rect();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    if (point.y() < view.top())
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() > view.bottom())
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() < view.left())
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.x() > view.right())
        horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    dragTo(point);
}

// Keeps up to kMeasured (size, line) pairs sorted by size, largest first. A line no longer than
// the smallest kept is skipped once the list is full. Among equal sizes the earlier line stays,
// since upper_bound inserts after equals. m_widest only grows here.
void LinePane::measureWidest(qsizetype from) {
    // The longest lines by characters, found in one pass over the sizes; only they are laid out.
    std::vector<std::pair<qsizetype, int>> longest;
    longest.reserve(kMeasured + 1);
    const auto byLength = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (int i = static_cast<int>(from); i < lineCount(); ++i) {
        const qsizetype size = m_lines.sizeOf(i);
        if (std::ssize(longest) == kMeasured && size <= longest.back().first)
            continue;
        const std::pair<qsizetype, int> entry(size, i);
        longest.insert(std::upper_bound(longest.begin(), longest.end(), entry, byLength), entry);
        if (std::ssize(longest) > kMeasured)
            longest.pop_back();
    }
    for (const auto& [size, line] : longest) {
        QTextLayout layout;
        layOut(layout, line);
        if (layout.lineCount() > 0)
            m_widest = std::max(m_widest, layout.lineAt(0).naturalTextWidth());
    }
}

void LinePane::updateMetrics() {
    const QFontMetricsF metrics(font());
    // Rounded up and at least 1, since linesInView, positionAt and paintEvent divide by it.
    m_lineHeight = std::max(1, static_cast<int>(std::ceil(metrics.lineSpacing())));
    m_spaceWidth = metrics.horizontalAdvance(u' ');
}

void LinePane::updateScrollBars() {
    const int inView = linesInView();
    QScrollBar* vertical = verticalScrollBar();
    // The range is in lines: 100 lines with 20 in view scroll from 0 to 80.
    vertical->setRange(0, std::max(0, lineCount() - inView));
    vertical->setPageStep(inView);
    vertical->setSingleStep(1);

    const int width = viewport()->width();
    const qreal content = std::ceil(m_widest) + 2 * kMargin;
    QScrollBar* horizontal = horizontalScrollBar();
    // The range is in pixels: the content width, capped at QWIDGETSIZE_MAX, less the viewport
    // width, and never below 0.
    horizontal->setRange(0, std::max(0, static_cast<int>(std::min<qreal>(content, QWIDGETSIZE_MAX)) - width));
    horizontal->setPageStep(std::max(1, width));
    horizontal->setSingleStep(kHorizontalStep);
}

void LinePane::setClipboardSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // supportsSelection is true only where a primary selection exists, as on X11.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}
