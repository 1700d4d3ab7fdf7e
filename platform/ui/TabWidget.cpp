// Tab control: the bar, the frame below it, and the selection notification.
#include "platform/ui/TabWidget.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>

#include "platform/ui/Notify.h"
#include "platform/ui/WndLink.h"

namespace ui {

TabWidget::TabWidget(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setFocusPolicy(Qt::ClickFocus);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (m_quiet > 0) return;
        NMHDR change;
        change.code = TCN_SELCHANGE;
        SendNotify(this, &change);
    });
}

void TabWidget::resizeEvent(QResizeEvent*)
{
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
}

void TabWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = QRect(0, m_bar->height() - 1, width(), height() - m_bar->height() + 1);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}  // namespace ui
