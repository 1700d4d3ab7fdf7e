// Message boxes: the framework's warning box and plain boxes, through a handler tests can replace.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/WinTypes.h"

class CWnd;

// Buttons (low four bits of the type).
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
// Icons.
inline constexpr UINT MB_ICONERROR = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONINFORMATION = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

enum class MessageBoxIcon { None, Error, Question, Exclamation, Information };
enum class MessageBoxButtons { Ok, OkCancel };

struct MessageBoxRequest {
    CWnd* owner = nullptr;  // the window the box is modal to; nullptr when none
    std::string text;
    std::string caption;
    MessageBoxIcon icon = MessageBoxIcon::None;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    bool raisedOffUiThread = false;  // the caller was another thread (a job's worker)
};

// A box with exactly this caption (nullptr: the application's name) and the icon and buttons
// that type names (no icon when it names none). Without an owner the box is modal to the
// active modal window. Returns IDOK or IDCANCEL. Any thread.
int ShowMessageBox(CWnd* owner, const char* text, const char* caption, UINT type);

// The framework's warning box: the application's name as caption, owned by the active modal
// window, and an exclamation icon unless type names another icon. Any thread.
int AfxMessageBox(const char* text, UINT type = MB_OK);

// Replaces the real boxes: the handler runs on the UI thread and returns IDOK or IDCANCEL.
// An empty handler brings the real boxes back. Returns the handler set before.
using MessageBoxHandler = std::function<int(const MessageBoxRequest& request)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
