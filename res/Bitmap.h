// Bitmap resources as data.
#pragma once

#include <cstdint>

namespace res {

struct BitmapData {
    int id;
    int width;
    int height;
    int bitsPerPixel;  // always 24
    const uint8_t* pixels;  // rows from the top, each pixel red, green, blue
};

// The bitmap with this number, nullptr when there is none.
const BitmapData* FindBitmap(int id);

}  // namespace res
