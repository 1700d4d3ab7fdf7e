// The widget behind a group box: a frame whose line runs through the middle of its title.
#pragma once

#include <QGroupBox>
#include <QRect>

namespace ui {

// Drawn as the window system draws a group box, not as the Qt style does (which puts the
// title above the frame and the frame's top line a whole text line down): the top line runs
// through the middle of the title's first line, so the controls that the templates place a
// title's height below the box's top stand clear inside the frame.
class GroupBoxWidget : public QGroupBox {
public:
    GroupBoxWidget(const QString& title, bool centred, QWidget* parent);

    // The frame's outer rectangle, in the widget's coordinates.
    QRect frameRect() const;
    // Where the title is drawn (empty for no title), over the frame's top line.
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui
