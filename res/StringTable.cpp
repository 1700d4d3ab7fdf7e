// Strings by number.
#include "res/StringTable.h"

#include "res/Resource.h"

namespace res {

const char* FindString(int id)
{
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About Trackmason...";
    default:
        return nullptr;
    }
}

}  // namespace res
