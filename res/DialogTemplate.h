// The application's dialog templates.
#pragma once

#include "platform/ui/DialogTemplate.h"

namespace res {

// The template with this number, nullptr when there is none.
const ui::DialogTemplate* FindDialogTemplate(int id);

}  // namespace res
