// Icon resources: one icon, several sizes, each a PNG file under res/.
#pragma once

#include <cstddef>

namespace res {

struct IconImage {
    int size;  // width and height in pixels
    const char* file;  // path below res/, e.g. "icon/trackmason-16.png"
};

struct IconData {
    int id;
    const IconImage* images;
    std::size_t imageCount;
};

// The icon with this number, nullptr when there is none.
const IconData* FindIcon(int id);

}  // namespace res
