// Message map look-up along the chain of base tables.
#include "platform/ui/MessageMap.h"

// Searches this table before its base tables, so a derived class's entry wins; within a table the
// first match wins, and reflected entries ignore the id.
const MessageMapEntry* MessageMap::Find(MessageKind kind, UINT code, int id) const
{
    for (const MessageMap* map = this; map != nullptr; map = map->m_base) {
        for (const MessageMapEntry& entry : map->m_entries) {
            if (entry.kind != kind || entry.code != code) continue;
            if (kind == MessageKind::NotifyReflect || (id >= entry.firstId && id <= entry.lastId)) return &entry;
        }
    }
    return nullptr;
}
