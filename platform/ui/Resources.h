// The application's resources as the framework finds them: one table of look-ups by number that
// the application hands over at start, so the framework itself holds no templates, texts, icons
// or bitmaps of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MenuTemplate.h"

namespace ui {

struct BitmapData {
    int id;
    int width;
    int height;
    int bitsPerPixel;  // always 24
    const uint8_t* pixels;  // rows from the top, each pixel red, green, blue
};

struct IconImage {
    int size;  // width and height in pixels
    const char* file;  // the PNG file as Qt opens it: a path, or ":/..." for an embedded one
};

struct IconData {
    int id;
    const IconImage* images;
    std::size_t imageCount;
};

// Every member is set; each look-up gives nullptr for a number it does not know.
struct ResourceTable {
    const char* productName;  // the application's name, the caption of the framework's boxes
    const DialogTemplate* (*findDialogTemplate)(int id);
    const MenuTemplate* (*findMenuTemplate)(int id);
    const char* (*findString)(int id);
    const IconData* (*findIcon)(int id);
    const BitmapData* (*findBitmap)(int id);
};

// The resources of this number, nullptr when there are none or no table was handed over.
const DialogTemplate* FindDialogTemplate(int id);
const MenuTemplate* FindMenuTemplate(int id);
const char* FindString(int id);
const IconData* FindIcon(int id);
const BitmapData* FindBitmap(int id);
// The table's product name; "" before a table was handed over.
const char* ProductName();

}  // namespace ui

// From here on the framework takes its resources from table, which must live as long as the
// process. CWinApp hands its table over; tests without an application object call this.
void AfxSetResources(const ui::ResourceTable& table);
