// The table of the application's resources, and the look-ups through it.
#include "platform/ui/Resources.h"

namespace {

// Set on the UI thread before the first window; only read after that.
const ui::ResourceTable* g_resources = nullptr;

}  // namespace

void AfxSetResources(const ui::ResourceTable& table)
{
    g_resources = &table;
}

namespace ui {

const DialogTemplate* FindDialogTemplate(int id)
{
    return g_resources != nullptr ? g_resources->findDialogTemplate(id) : nullptr;
}

const MenuTemplate* FindMenuTemplate(int id)
{
    return g_resources != nullptr ? g_resources->findMenuTemplate(id) : nullptr;
}

const char* FindString(int id)
{
    return g_resources != nullptr ? g_resources->findString(id) : nullptr;
}

const IconData* FindIcon(int id)
{
    return g_resources != nullptr ? g_resources->findIcon(id) : nullptr;
}

const BitmapData* FindBitmap(int id)
{
    return g_resources != nullptr ? g_resources->findBitmap(id) : nullptr;
}

const char* ProductName()
{
    return g_resources != nullptr ? g_resources->productName : "";
}

}  // namespace ui
