// The widget behind CTabCtrl: a tab bar along the top of a framed area that holds the pages.
#pragma once

#include <QTabBar>
#include <QWidget>

namespace ui {

class TabWidget : public QWidget {
public:
    explicit TabWidget(QWidget* parent);

    QTabBar* tabBar() const { return m_bar; }
    // Tab changes made by the program send no notification.
    void beginQuietChange() { ++m_quiet; }
    void endQuietChange() { --m_quiet; }
    // The next (step 1) or previous (-1) tab, round the end, as the user chose it.
    void stepTab(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_bar;
    int m_quiet = 0;
};

}  // namespace ui
