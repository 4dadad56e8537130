/*
 * A tab bar that splits its whole width into equal tabs of a fixed 49-pixel height, each with a
 * 32-pixel icon and a bold, wrapping caption. The size hints follow the parent's width but never
 * go below kMinimumShare per tab. paintEvent lets the style draw each tab's shape, then paints the
 * icon, the caption and the focus frame itself. TabControl installs this bar and switches to
 * document mode.
 */
#include "ui/CaptionTabBar.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTab>
#include <QStylePainter>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTabStripHeight = 49;
constexpr int kTabIconSize = 32;

} // namespace

CaptionTabBar::CaptionTabBar(QWidget* parent) : QTabBar(parent) {
    setExpanding(true);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
    setIconSize(QSize(kTabIconSize, kTabIconSize));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QSize CaptionTabBar::sizeHint() const {
    // The bar asks for its parent's full width, so the tabs stretch to it, and never for less than
    // its minimum.
    const int width = parentWidget() ? parentWidget()->width() : QTabBar::sizeHint().width();
    return QSize(std::max(width, minimumSizeHint().width()), kTabStripHeight);
}

QSize CaptionTabBar::minimumSizeHint() const {
    return QSize(count() * kMinimumShare, kTabStripHeight);
}

QSize CaptionTabBar::tabSizeHint(int index) const {
    // At least 1, so an empty bar does not divide by zero.
    const int n = std::max(1, count());
    const int total = std::max(width(), n * kMinimumShare);
    // The remainder goes one pixel at a time to the first tabs. For example, 100 pixels over 3
    // tabs gives 33 each with remainder 1, so tab 0 gets 34 and the widths add up to 100.
    return QSize(total / n + (index < total % n ? 1 : 0), kTabStripHeight);
}

QSize CaptionTabBar::minimumTabSizeHint(int index) const {
    // The minimum is the same share as the hint, so the minimum width is also split evenly across
    // the tabs.
    return tabSizeHint(index);
}

void CaptionTabBar::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    // The selected tab last, so its shape overlaps its neighbours as the style intends.
    std::vector<int> order;
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            order.push_back(i);
    if (currentIndex() >= 0)
        order.push_back(currentIndex());
    for (int i : order) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        painter.drawControl(QStyle::CE_TabBarTabShape, opt);

        const QRect inner = opt.rect.adjusted(8, 2, -6, -2);
        const bool enabled = isTabEnabled(i);
        const QPixmap pixmap =
            tabIcon(i).pixmap(iconSize(), devicePixelRatioF(), enabled ? QIcon::Normal : QIcon::Disabled);
        // The pixmap is rendered at the device pixel ratio; its device-independent size gives the
        // logical size used for placement.
        const QSize logical = pixmap.deviceIndependentSize().toSize();
        const QPoint iconAt(inner.left(), inner.center().y() - logical.height() / 2 + 1);
        if (!pixmap.isNull())
            painter.drawPixmap(iconAt, pixmap);

        QRect textRect = inner;
        // Without an icon the caption starts at the inner left; with one it starts 6 pixels past
        // the icon.
        textRect.setLeft(inner.left() + (pixmap.isNull() ? 0 : logical.width() + 6));
        painter.setFont(font());
        QColor color = tabTextColor(i);
        // An invalid colour means none was set for this tab, so the palette's window text colour
        // is used, from the disabled group for a disabled tab.
        if (!color.isValid())
            color = palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        painter.setPen(color);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, tabText(i));

        // The captions are drawn here, so the keyboard focus mark is too.
        if (i == currentIndex() && hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            // The focus frame sits 3 pixels inside the selected tab's shape.
            focus.rect = opt.rect.adjusted(3, 3, -3, -3);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new CaptionTabBar(this));
    setDocumentMode(true);
}
