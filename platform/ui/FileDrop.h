// Files dropped from a file manager on a control, handed to its dialog as NM_DROPFILES.
#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Watches a control (and the viewport of a list or tree) for drags of local files.
class FileDrop : public QObject {
    // So that findChild<FileDrop*> tells it from the control's other children.
    Q_OBJECT

public:
    // Makes the control take drops of local files; lives as long as the control.
    static void Accept(QWidget* control, bool accept);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FileDrop(QWidget* control);
    QWidget* m_control;
};

}  // namespace ui
