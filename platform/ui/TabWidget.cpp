// Tab control: the bar, the frame below it, and the selection notification.
#include "platform/ui/TabWidget.h"

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>

#include "platform/ui/Notify.h"
#include "platform/ui/WndLink.h"

namespace ui {

TabWidget::TabWidget(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    // The bar is reached with Tab, and its arrow keys then switch pages.
    m_bar->setFocusPolicy(Qt::StrongFocus);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        if (m_quiet > 0) return;
        NMHDR change;
        change.code = TCN_SELCHANGE;
        SendNotify(this, &change);
    });
    // The window system's page keys, from anywhere in the window (the tree and the pages too).
    const struct {
        QKeyCombination keys;
        int step;
    } pageKeys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& pageKey : pageKeys) {
        auto* shortcut = new QShortcut(QKeySequence(pageKey.keys), this);
        shortcut->setContext(Qt::WindowShortcut);
        const int step = pageKey.step;
        connect(shortcut, &QShortcut::activated, this, [this, step] { stepTab(step); });
    }
}

void TabWidget::stepTab(int step)
{
    const int count = m_bar->count();
    if (count < 2 || !isEnabled()) return;
    m_bar->setCurrentIndex((m_bar->currentIndex() + step + count) % count);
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
