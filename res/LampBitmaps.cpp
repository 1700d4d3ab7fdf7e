// The channel lamp bitmaps 132 (lit) and 133 (unlit): one bevelled frame around a green face.
#include <array>
#include <cstddef>

#include "res/Bitmap.h"
#include "res/FindById.h"
#include "res/Resource.h"

namespace res {
namespace {

constexpr int kLampSize = 16;

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kFrameBlack = {0, 0, 0};
constexpr Rgb kFrameGrey = {128, 128, 128};
constexpr Rgb kFrameLight = {255, 255, 255};
constexpr Rgb kFrameDark = {64, 64, 64};
constexpr Rgb kFaceLit = {51, 255, 51};
constexpr Rgb kFaceUnlit = {22, 122, 1};

// Outer ring: black along the top and left, grey along the right and bottom.
// Inner ring: light along the top and left, dark along the right and bottom.
// The right and bottom edges own the corners they share with the top and left.
constexpr Rgb LampPixel(int x, int y, Rgb face)
{
    const int last = kLampSize - 1;
    if (x == last || y == last) return kFrameGrey;
    if (x == 0 || y == 0) return kFrameBlack;
    if (x == last - 1 || y == last - 1) return kFrameDark;
    if (x == 1 || y == 1) return kFrameLight;
    return face;
}

constexpr std::array<uint8_t, kLampSize * kLampSize * 3> MakeLamp(Rgb face)
{
    std::array<uint8_t, kLampSize * kLampSize * 3> pixels{};
    std::size_t at = 0;
    for (int y = 0; y < kLampSize; ++y) {
        for (int x = 0; x < kLampSize; ++x) {
            const Rgb pixel = LampPixel(x, y, face);
            pixels[at++] = pixel.r;
            pixels[at++] = pixel.g;
            pixels[at++] = pixel.b;
        }
    }
    return pixels;
}

constexpr auto kLitPixels = MakeLamp(kFaceLit);
constexpr auto kUnlitPixels = MakeLamp(kFaceUnlit);

const ui::BitmapData kBitmaps[] = {
    {IDB_LAMP_ON, kLampSize, kLampSize, 24, kLitPixels.data()},
    {IDB_LAMP_OFF, kLampSize, kLampSize, 24, kUnlitPixels.data()},
};

}  // namespace

const ui::BitmapData* FindBitmap(int id)
{
    return FindById(kBitmaps, id);
}

}  // namespace res
