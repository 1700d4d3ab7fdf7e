// CStatic over StaticWidget.
#include "platform/ui/Static.h"

#include "platform/ui/StaticWidget.h"
#include "platform/ui/UiThread.h"

void CStatic::DrawItem(LPDRAWITEMSTRUCT)
{
}

HICON CStatic::SetIcon(HICON icon)
{
    return ui::Sync([&]() -> HICON {
        auto* widget = dynamic_cast<ui::StaticWidget*>(GetWidget());
        if (widget == nullptr) return nullptr;
        HICON previous = widget->icon();
        widget->setIcon(icon);
        return previous;
    });
}

HICON CStatic::GetIcon() const
{
    return ui::Sync([&]() -> HICON {
        auto* widget = dynamic_cast<ui::StaticWidget*>(GetWidget());
        return widget != nullptr ? widget->icon() : nullptr;
    });
}
