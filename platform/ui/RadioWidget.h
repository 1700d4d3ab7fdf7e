// An automatic radio button as the window system has it: a click checks it and unchecks
// every other button of its group; setting the check touches this button only.
#pragma once

#include <QButtonGroup>
#include <QRadioButton>

namespace ui {

class RadioWidget : public QRadioButton {
public:
    RadioWidget(const QString& text, QButtonGroup* group, QWidget* parent);

protected:
    void nextCheckState() override;

private:
    QButtonGroup* m_group;
};

}  // namespace ui
