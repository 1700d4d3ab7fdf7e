// Automatic radio buttons grouped by template order.
#include "platform/ui/RadioWidget.h"

namespace ui {

RadioWidget::RadioWidget(const QString& text, QButtonGroup* group, QWidget* parent)
    : QRadioButton(text, parent), m_group(group)
{
    // The group only lists the members; exclusion is ours, so a set-check stays local.
    setAutoExclusive(false);
    m_group->setExclusive(false);
    m_group->addButton(this);
}

void RadioWidget::nextCheckState()
{
    setChecked(true);
    for (QAbstractButton* other : m_group->buttons()) {
        if (other != this) other->setChecked(false);
    }
}

}  // namespace ui
