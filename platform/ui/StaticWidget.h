// The widget behind CStatic: text drawn as the window system draws static text, an icon, or owner draw.
#pragma once

#include <QFrame>
#include <QString>
#include <cstdint>

#include "platform/ui/WinTypes.h"

namespace ui {

class StaticWidget : public QFrame {
public:
    enum class Mode { Text, Icon, OwnerDraw };

    // style: ui::ControlStyle flags (centre, no prefix, end ellipsis, edges).
    StaticWidget(Mode mode, uint32_t style, QWidget* parent);

    Mode mode() const { return m_mode; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    HICON icon() const { return m_icon; }
    void setIcon(HICON icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintText(QPainter& painter);

    Mode m_mode;
    uint32_t m_style;
    QString m_text;
    HICON m_icon = nullptr;
};

}  // namespace ui
