// Turning a dialog template into widgets (framework-internal).
#pragma once

#include <memory>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"

class QWidget;
class CWnd;

namespace ui {

// Creates the template's controls in area, in template order (which is the tab order), each
// at its pixel rectangle and linked to its control number.
void BuildControls(const ui::DialogTemplate& dialogTemplate, QWidget* area, const DialogBaseUnits& units);

// The framework object for a control that no member is bound to: CButton for buttons,
// CListCtrl for list views, and so on.
std::unique_ptr<CWnd> MakeControlObject(QWidget* control);

}  // namespace ui
