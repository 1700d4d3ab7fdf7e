// The application's resources in one table, as the dialog framework takes them.
#pragma once

#include "platform/ui/Resources.h"

namespace res {

// Lives for the process.
const ui::ResourceTable& ApplicationResources();

}  // namespace res
