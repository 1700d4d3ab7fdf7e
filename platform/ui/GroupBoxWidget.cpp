// GroupBoxWidget: an etched frame and its title, painted by hand.
#include "platform/ui/GroupBoxWidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace ui {

namespace {

// The title stands this far in from the frame's left end, with this much room on either side.
constexpr int kTitleIndent = 6;
constexpr int kTitlePadding = 2;

}  // namespace

GroupBoxWidget::GroupBoxWidget(const QString& title, bool centred, QWidget* parent) : QGroupBox(title, parent)
{
    if (centred) setAlignment(Qt::AlignHCenter);
}

QRect GroupBoxWidget::frameRect() const
{
    const int lineY = QFontMetrics(font()).height() / 2;
    return QRect(0, lineY, width(), height() - lineY);
}

QRect GroupBoxWidget::titleRect() const
{
    if (title().isEmpty()) return {};
    const QFontMetrics metrics(font());
    // One pixel more than the advance: glyphs may reach past it by a fraction.
    const int textWidth = metrics.horizontalAdvance(title()) + 1 + 2 * kTitlePadding;
    const int room = width() - 2 * kTitleIndent;
    const int shown = textWidth < room ? textWidth : room;
    const int x = (alignment() & Qt::AlignHCenter) != 0 ? (width() - shown) / 2 : kTitleIndent;
    return QRect(x, 0, shown, metrics.height());
}

void GroupBoxWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = frameRect();
    // Etched: a shadow line with a light line one pixel below and to the right of it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame.adjusted(0, 0, -2, -2));

    const QRect titleArea = titleRect();
    if (titleArea.isEmpty()) return;
    painter.fillRect(titleArea, palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect text = titleArea.adjusted(kTitlePadding, 0, -kTitlePadding, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(title(), Qt::ElideRight, text.width()));
}

}  // namespace ui
