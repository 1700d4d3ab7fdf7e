// CEdit: a one-line edit box; its text is the window text.
#pragma once

#include "platform/ui/Wnd.h"

class CEdit : public CWnd {};
