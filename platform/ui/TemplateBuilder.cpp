// One widget per template control, with the behaviour of its kind.
#include "platform/ui/TemplateBuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBoxWidget.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ListWidget.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/RadioWidget.h"
#include "platform/ui/Static.h"
#include "platform/ui/StaticWidget.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TabWidget.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/TreeWidget.h"
#include "platform/ui/WndLink.h"

namespace ui {
namespace {

// Turns a dialog template into live widgets and picks the matching control object for a widget.
// BuildControls walks the template in order, sorts radio buttons into groups, has MakeWidget
// create each widget, then gives it its id, place and focus policy. Clickable connects buttons so
// that a click goes out as a BN_CLICKED command. MakeControlObject works separately, from the
// widget's class alone.
QAbstractButton* Clickable(QAbstractButton* button)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { SendCommand(button, BN_CLICKED); });
    return button;
}

// The new widget is a child of area, which deletes it. radioGroup is null for every kind but
// AutoRadioButton, where it must be set because the RadioWidget constructor uses it at once.
QWidget* MakeWidget(const ui::ControlTemplate& control, QWidget* area, QButtonGroup* radioGroup)
{
    const QString text = QString::fromUtf8(control.text != nullptr ? control.text : "");
    switch (control.kind) {
    case ControlKind::GroupBox:
        return new GroupBoxWidget(text, (control.style & ui::kCenter) != 0, area);
    case ControlKind::StaticText: {
        auto* label = new StaticWidget(StaticWidget::Mode::Text, control.style, area);
        label->setText(text);
        return label;
    }
    case ControlKind::StaticIcon: {
        auto* icon = new StaticWidget(StaticWidget::Mode::Icon, control.style, area);
        // In icon mode setIcon also resizes the widget to 32 x 32, which is why BuildControls only
        // moves this kind.
        icon->setIcon(LoadIconResource(static_cast<UINT>(control.imageId)));
        return icon;
    }
    case ControlKind::StaticOwnerDraw:
        return new StaticWidget(StaticWidget::Mode::OwnerDraw, control.style, area);
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, area);
        // Enter is the dialog's to route, so no button presses itself on Enter unasked.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return Clickable(button);
    }
    case ControlKind::AutoCheckBox:
        // Qt changes the check state before it emits clicked, so a handler of the command already
        // reads the new state.
        return Clickable(new QCheckBox(text, area));
    case ControlKind::AutoRadioButton:
        return Clickable(new RadioWidget(text, radioGroup, area));
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(area);
        edit->setFrame((control.style & (ui::kBorder | ui::kClientEdge)) != 0);
        return edit;
    }
    case ControlKind::ListView:
        return new ListWidget(control.style, area);
    case ControlKind::TreeView:
        return new TreeWidget(control.style, area);
    case ControlKind::TabControl:
        return new TabWidget(area);
    case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(area);
        // The same scale as CProgressCtrl uses, so the scaled values it sets always fit the bar.
        bar->setRange(0, CProgressCtrl::kScale);
        bar->setValue(0);
        bar->setTextVisible(false);
        return bar;
    }
    }
    // A kind not handled above still gets a plain widget, so its id and position exist in the
    // dialog.
    return new QWidget(area);
}

// The result replaces whatever policy the widget's own constructor chose. For a tab control it
// applies to the TabWidget alone; the bar inside keeps its own strong focus.
Qt::FocusPolicy FocusPolicyOf(const ui::ControlTemplate& control)
{
    switch (control.kind) {
    case ControlKind::GroupBox:
    case ControlKind::StaticText:
    case ControlKind::StaticIcon:
    case ControlKind::StaticOwnerDraw:
    case ControlKind::ProgressBar:
        return Qt::NoFocus;
    default:
        // Tab reaches only tab stops; a click focuses any control that takes input.
        return (control.style & ui::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

}  // namespace

void BuildControls(const ui::DialogTemplate& dialogTemplate, QWidget* area, const DialogBaseUnits& units)
{
    // Radio buttons belong together from one control that starts a group to the next.
    int group = 0;
    std::map<int, QButtonGroup*> radioGroups;
    // Qt's default tab order and the stacking of siblings follow creation order, so the order of
    // the template decides both.
    for (std::size_t i = 0; i < dialogTemplate.controlCount; ++i) {
        const ui::ControlTemplate& control = dialogTemplate.controls[i];
        // Any kind of control can start a group. If a flagged radio button opens group 1 and a
        // flagged label follows, radio buttons after the label belong to group 2, even without a
        // flag of their own.
        if (control.style & ui::kGroup) ++group;
        QButtonGroup* radioGroup = nullptr;
        if (control.kind == ControlKind::AutoRadioButton) {
            // The reference points into the map, so filling an empty slot records the group for
            // later buttons of the same number. The group is a child of area and is deleted with
            // it.
            QButtonGroup*& slot = radioGroups[group];
            if (slot == nullptr) slot = new QButtonGroup(area);
            radioGroup = slot;
        }
        QWidget* widget = MakeWidget(control, area, radioGroup);
        WndLink* link = WndLink::Ensure(widget);
        link->setControlId(control.id);
        // This is the control's place in the template's array, separate from its id.
        link->setTemplateIndex(static_cast<int>(i));
        const CRect rect = DialogUnitsToPixels(units, control.x, control.y, control.cx, control.cy);
        if (control.kind == ControlKind::StaticIcon) {
            widget->move(rect.left, rect.top);
        } else {
            widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        }
        // Has to come after construction, or the widget's constructor would have the last word on
        // focus.
        widget->setFocusPolicy(FocusPolicyOf(control));
    }
}

// The object comes back unattached and belongs to the caller. The tests go by widget class, so a
// widget of no listed class gets a plain CWnd.
std::unique_ptr<CWnd> MakeControlObject(QWidget* control)
{
    // All three modes give a plain CStatic, whose DrawItem paints nothing; an owner-drawn control
    // needs an object of a derived class to show content.
    if (dynamic_cast<StaticWidget*>(control) != nullptr) return std::make_unique<CStatic>();
    // Push buttons, check boxes and radio buttons all derive from QAbstractButton, so one test
    // covers them; group boxes don't and need their own.
    if (dynamic_cast<QAbstractButton*>(control) != nullptr || dynamic_cast<QGroupBox*>(control) != nullptr) {
        return std::make_unique<CButton>();
    }
    if (dynamic_cast<QLineEdit*>(control) != nullptr) return std::make_unique<CEdit>();
    if (dynamic_cast<ListWidget*>(control) != nullptr) return std::make_unique<CListCtrl>();
    if (dynamic_cast<TreeWidget*>(control) != nullptr) return std::make_unique<CTreeCtrl>();
    if (dynamic_cast<TabWidget*>(control) != nullptr) return std::make_unique<CTabCtrl>();
    if (dynamic_cast<QProgressBar*>(control) != nullptr) return std::make_unique<CProgressCtrl>();
    return std::make_unique<CWnd>();
}

}  // namespace ui
