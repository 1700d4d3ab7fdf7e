// One table for both directions.
#include "platform/ui/VirtualKeys.h"

#include <Qt>
#include <iterator>

#include "platform/ui/Notify.h"

namespace ui {
namespace {

// Translates key codes between the window system and Qt. Letters and digits pass through unchanged
// because both sides number them alike; the other known keys go through one table, scanned in
// either direction. A key found in neither gives 0.
struct KeyPair {
    WORD virtualKey;
    int qtKey;
};

constexpr KeyPair kKeys[] = {
    {VK_BACK, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},       {VK_RETURN, Qt::Key_Return}, {VK_ESCAPE, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},    {VK_PRIOR, Qt::Key_PageUp},  {VK_NEXT, Qt::Key_PageDown}, {VK_END, Qt::Key_End},
    {VK_HOME, Qt::Key_Home},      {VK_LEFT, Qt::Key_Left},     {VK_UP, Qt::Key_Up},         {VK_RIGHT, Qt::Key_Right},
    {VK_DOWN, Qt::Key_Down},      {VK_DELETE, Qt::Key_Delete}, {VK_F4, Qt::Key_F4},
};

}  // namespace

WORD VirtualKeyOfQtKey(int qtKey)
{
    // The keypad's Enter shares the virtual key of the main one, so the trip back yields
    // Key_Return.
    if (qtKey == Qt::Key_Enter) return VK_RETURN;
    // Qt numbers letters and digits by their upper-case ASCII codes, as virtual keys do.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return static_cast<WORD>(qtKey);
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.qtKey == qtKey) return pair.virtualKey;
    }
    return 0;
}

int QtKeyOfVirtualKey(WORD virtualKey)
{
    // 'A' is 65 on both sides; 97, a lower-case 'a' in ASCII, is outside the range and goes to the
    // table.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) return virtualKey;
    for (const KeyPair& pair : kKeys) {
        if (pair.virtualKey == virtualKey) return pair.qtKey;
    }
    return 0;
}

}  // namespace ui
