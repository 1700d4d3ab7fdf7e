// Message maps: each window class declares a table of (notification, control number, handler).
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/ui/Notify.h"

class CWnd;

enum class MessageKind {
    Command,  // a button click or a menu command, by control or command number
    Notify,  // a notification from a control of this window
    NotifyReflect,  // a control's own notification, handled by the control's class
};

struct MessageMapEntry {
    MessageKind kind;
    UINT code;  // BN_CLICKED for commands, NM_* / LVN_* / TVN_* / TCN_* for notifications
    int firstId;  // control or command numbers firstId..lastId; unused for reflected entries
    int lastId;
    std::function<void(CWnd* target, UINT id, NMHDR* header, LRESULT* result)> handler;
};

// A class's table, chained to the table of its base class.
class MessageMap {
public:
    MessageMap(const MessageMap* base, std::initializer_list<MessageMapEntry> entries)
        : m_base(base), m_entries(entries)
    {
    }

    // The first entry of this table or of a base table that takes the message; nullptr when none.
    const MessageMapEntry* Find(MessageKind kind, UINT code, int id) const;

private:
    const MessageMap* m_base;
    std::vector<MessageMapEntry> m_entries;
};

// A click on button id: void Handler().
template <class T>
MessageMapEntry MapClicked(int id, void (T::*handler)())
{
    return {MessageKind::Command, BN_CLICKED, id, id,
            [handler](CWnd* target, UINT, NMHDR*, LRESULT*) { (static_cast<T*>(target)->*handler)(); }};
}

// A click on any button first..last: void Handler(UINT id).
template <class T>
MessageMapEntry MapClickedRange(int first, int last, void (T::*handler)(UINT))
{
    return {MessageKind::Command, BN_CLICKED, first, last,
            [handler](CWnd* target, UINT id, NMHDR*, LRESULT*) { (static_cast<T*>(target)->*handler)(id); }};
}

// A menu command: void Handler().
template <class T>
MessageMapEntry MapCommand(int command, void (T::*handler)())
{
    return MapClicked(command, handler);
}

// A notification from control id: void Handler(NMHDR*, LRESULT*).
template <class T>
MessageMapEntry MapNotify(UINT code, int id, void (T::*handler)(NMHDR*, LRESULT*))
{
    return {MessageKind::Notify, code, id, id, [handler](CWnd* target, UINT, NMHDR* header, LRESULT* result) {
                (static_cast<T*>(target)->*handler)(header, result);
            }};
}

// The control's own notification, reflected back to its class; the dialog does not see it then.
template <class T>
MessageMapEntry MapNotifyReflect(UINT code, void (T::*handler)(NMHDR*, LRESULT*))
{
    return {MessageKind::NotifyReflect, code, 0, 0, [handler](CWnd* target, UINT, NMHDR* header, LRESULT* result) {
                (static_cast<T*>(target)->*handler)(header, result);
            }};
}
