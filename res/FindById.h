// Look-up of a resource by its number in a table of resources.
#pragma once

#include <cstddef>

namespace res {

template <class Resource, std::size_t N>
const Resource* FindById(const Resource (&table)[N], int id)
{
    for (const Resource& resource : table) {
        if (resource.id == id) return &resource;
    }
    return nullptr;
}

}  // namespace res
