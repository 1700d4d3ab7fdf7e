// Static text painted like the window system's static control: tab stops every eight average
// characters, '&' prefixes, word wrap or an end ellipsis, drawn from the top.
#include "platform/ui/StaticWidget.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QTextLayout>

#include "platform/ui/Dc.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Static.h"
#include "platform/ui/WndLink.h"

namespace ui {
namespace {

// Paints a static control in one of three modes: text, icon or owner draw. paintEvent draws the
// frame chosen in the constructor and then the content, and for owner draw it hands a
// DRAWITEMSTRUCT to the CStatic linked to the widget. Text goes through prefix stripping, optional
// shortening and line layout on each paint, so the setters only store the new value and request a
// repaint.
constexpr int kIconSize = 32;

// "&&" shows one '&'; a single '&' underlines the character after it.
QString StripPrefixes(const QString& text, int* underlined)
{
    QString shown;
    *underlined = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            // The index counts characters in shown, not in text, and only the first prefix is
            // kept: "&Save && E&xit" gives "Save & Exit" with index 0.
            if (text[i] != QLatin1Char('&') && *underlined < 0) *underlined = static_cast<int>(shown.size());
        } else if (text[i] == QLatin1Char('&')) {
            // A single '&' at the very end has no character to underline and is dropped.
            continue;
        }
        shown += text[i];
    }
    return shown;
}

}  // namespace

StaticWidget::StaticWidget(Mode mode, uint32_t style, QWidget* parent) : QFrame(parent), m_mode(mode), m_style(style)
{
    // Only one frame is drawn: the client edge wins over the static edge, and that over the plain
    // border.
    if (style & ui::kClientEdge) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else if (style & ui::kStaticEdge) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(1);
    } else if (style & ui::kBorder) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    setFocusPolicy(Qt::NoFocus);
}

void StaticWidget::setText(const QString& text)
{
    if (text == m_text) return;
    m_text = text;
    update();
}

void StaticWidget::setIcon(HICON icon)
{
    m_icon = icon;
    // An icon control takes the size of the icon, whatever its template says.
    if (m_mode == Mode::Icon) resize(kIconSize, kIconSize);
    update();
}

void StaticWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    switch (m_mode) {
    case Mode::Text:
        PaintText(painter);
        break;
    case Mode::Icon:
        if (const QIcon* icon = IconImage(m_icon)) icon->paint(&painter, QRect(0, 0, kIconSize, kIconSize));
        break;
    case Mode::OwnerDraw: {
        WndLink* link = WndLink::Of(this);
        auto* owner = link != nullptr ? dynamic_cast<CStatic*>(link->wnd()) : nullptr;
        // Without a CStatic attached to the widget, only the frame is painted.
        if (owner == nullptr) break;
        // The CDC and the struct live on the stack for this one call, so DrawItem must not keep
        // pointers to them.
        CDC dc(&painter);
        DRAWITEMSTRUCT drawItem;
        drawItem.CtlID = static_cast<UINT>(link->controlId());
        drawItem.hwndItem = owner;
        drawItem.hDC = &dc;
        drawItem.rcItem = {0, 0, width(), height()};
        owner->DrawItem(&drawItem);
        break;
    }
    }
}

void StaticWidget::PaintText(QPainter& painter)
{
    const QRect area = contentsRect();
    int underlined = -1;
    QString shown = (m_style & ui::kNoPrefix) ? m_text : StripPrefixes(m_text, &underlined);
    const bool ellipsis = (m_style & ui::kEndEllipsis) != 0;
    if (ellipsis) {
        // The prefixes are already stripped here, so a hidden '&' takes no width when the text is
        // measured.
        const QString elided = fontMetrics().elidedText(shown, Qt::ElideRight, area.width());
        // After shortening, the index may fall on or beyond the ellipsis, so the underline is
        // dropped.
        if (elided != shown) underlined = -1;
        shown = elided;
    }

    QTextOption option;
    // An average width of 6 pixels puts a tab stop every 48 pixels.
    option.setTabStopDistance(8.0 * MeasureDialogFont(font()).averageCharWidth);
    option.setWrapMode(ellipsis ? QTextOption::NoWrap : QTextOption::WordWrap);
    option.setAlignment((m_style & ui::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft);

    QTextLayout layout(shown, font());
    layout.setTextOption(option);
    if (underlined >= 0) {
        QTextLayout::FormatRange range;
        range.start = underlined;
        range.length = 1;
        range.format.setFontUnderline(true);
        layout.setFormats({range});
    }
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the height is read, because this call lays out the line.
        // The heights add up in y, which places each line below the one before.
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();

    // Lines that don't fit are cut off at the contents area instead of running over the frame.
    painter.setClipRect(area);
    // The active colours are used even when the window is inactive; only a disabled control
    // changes colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    layout.draw(&painter, area.topLeft());
}

}  // namespace ui
