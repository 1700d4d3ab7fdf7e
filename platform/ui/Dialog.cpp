// CDialog: template to widgets, the modal loop, command routing and data exchange.
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogWidget.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/UiThread.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WndLink.h"

namespace {

// Turns a dialog template into live widgets and runs the result as a modal window or as a page
// inside another one. DoModal and Create both go through CreateWindow and then OnInitDialog, so
// handlers there find the controls in place. Button clicks and menu choices arrive at OnCommand,
// whose OK and Cancel paths end in EndDialog. EndDialog stores the result that DoModal returns
// after the window is gone.
Qt::WindowFlags PopupFlags(uint32_t style)
{
    // CustomizeWindowHint turns off Qt's default title bar hints, so the window asks for just what
    // the template's style names.
    Qt::WindowFlags flags = ((style & ui::kAppWindow) ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    if (style & ui::kCaption) flags |= Qt::WindowTitleHint;
    if (style & ui::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & ui::kSysMenu) && (style & ui::kAppWindow)) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// A menu bar above the client area; its commands go to the dialog's OnCommand.
int AddMenuBar(QWidget* window, int menuId)
{
    const ui::MenuTemplate* menu = ui::FindMenuTemplate(menuId);
    if (menu == nullptr) return 0;
    auto* bar = new QMenuBar(window);
    for (std::size_t p = 0; p < menu->popupCount; ++p) {
        const ui::MenuPopupTemplate& popup = menu->popups[p];
        QMenu* items = bar->addMenu(QString::fromUtf8(popup.text));
        // The template's separators stand where it puts them, a leading one too.
        items->setSeparatorsCollapsible(false);
        for (std::size_t i = 0; i < popup.itemCount; ++i) {
            const ui::MenuItemTemplate& item = popup.items[i];
            if (item.text == nullptr) {
                items->addSeparator();
                continue;
            }
            QAction* action = items->addAction(QString::fromUtf8(item.text));
            action->setData(item.command);
            if (item.shortcut != nullptr) action->setShortcut(QKeySequence(QString::fromUtf8(item.shortcut)));
            const UINT command = static_cast<UINT>(item.command);
            QObject::connect(action, &QAction::triggered, window, [window, command] {
                // The object is looked up when the action fires, not captured, because the widget
                // may no longer be bound to one by then.
                if (CWnd* wnd = CWnd::FromWidget(window)) wnd->OnCommand(command, 0);
            });
        }
    }
    const int height = bar->sizeHint().height();
    // The bar is placed by hand, and its height goes back to the caller, which moves the controls
    // down by it.
    bar->setGeometry(0, 0, window->width(), height);
    return height;
}

QWidget* OwnerFor(CWnd* parent, const CWnd* self)
{
    // An explicit parent wins, then the active modal window, then the main window. The main window
    // may be the very dialog being opened, and self keeps it from becoming its own owner.
    if (parent != nullptr && parent->GetWidget() != nullptr) return parent->GetWidget()->window();
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    CWnd* main = AfxGetMainWnd();
    if (main != nullptr && main != self && main->GetWidget() != nullptr) return main->GetWidget()->window();
    return nullptr;
}

void FocusFirstTabStop(QWidget* window)
{
    for (QWidget* child : ui::ControlArea(window)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // isHidden rather than a visibility test: this runs before the window is shown, when no
        // child is visible yet.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && !child->isHidden()) {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nTemplateId(templateId), m_pParentWnd(parent)
{
}

CDialog::~CDialog()
{
    DestroyWindow();
}

const ui::DialogTemplate* CDialog::GetTemplate() const
{
    return ui::FindDialogTemplate(static_cast<int>(m_nTemplateId));
}

BOOL CDialog::CreateWindow(QWidget* parentWidget, bool popup)
{
    const ui::DialogTemplate* dialogTemplate = GetTemplate();
    // An object drives one window at a time, so a second creation fails while the first is still
    // attached.
    if (dialogTemplate == nullptr || GetWidget() != nullptr) return false;

    QWidget* window;
    if (popup) {
        window = new ui::DialogWidget(parentWidget, PopupFlags(dialogTemplate->style));
    } else {
        window = new ui::PageWidget(parentWidget, parentWidget != nullptr ? Qt::Widget : Qt::Window);
    }
    // The font has to be set before the units are measured, since each position and size below is
    // scaled by them.
    window->setFont(DialogFont(dialogTemplate->fontName, dialogTemplate->fontPointSize));
    if (dialogTemplate->caption != nullptr) window->setWindowTitle(QString::fromUtf8(dialogTemplate->caption));
    ui::WndLink::Ensure(window)->Bind(this);

    const DialogBaseUnits units = MeasureDialogFont(window->font());
    const CRect client = DialogUnitsToPixels(units, dialogTemplate->x, dialogTemplate->y, dialogTemplate->cx,
                                             dialogTemplate->cy);
    window->resize(client.Width(), client.Height());
    QWidget* area = window;
    if (popup && dialogTemplate->menuId != 0) {
        const int menuHeight = AddMenuBar(window, dialogTemplate->menuId);
        // With a menu, the controls get an area of their own below the bar, so template
        // coordinates still count from its top left corner. A client height of 300 and a bar of 25
        // make a window of 325.
        area = new QWidget(window);
        ui::MarkClientArea(area);
        area->setGeometry(0, menuHeight, client.Width(), client.Height());
        window->resize(client.Width(), client.Height() + menuHeight);
    }
    ui::BuildControls(*dialogTemplate, area, units);
    if (popup) {
        window->setFixedSize(window->size());
    } else {
        // A page takes its position from the template; a popup uses just the size and stays fixed
        // at it.
        window->move(client.left, client.top);
        window->setVisible((dialogTemplate->style & ui::kVisible) != 0);
    }
    return true;
}

void CDialog::DestroyWindow()
{
    QWidget* window = GetWidget();
    if (window == nullptr) return;
    // The object lets go of the widget before it is destroyed.
    Detach();
    delete window;
}

INT_PTR CDialog::DoModal()
{
    return ui::Sync([&]() -> INT_PTR {
        // Both are reset before the window exists, so the object can run again and an EndDialog
        // from OnInitDialog is not lost.
        m_nModalResult = -1;
        m_bEndRequested = false;
        if (!CreateWindow(OwnerFor(m_pParentWnd, this), true)) return -1;
        // The QPointer turns null if OnInitDialog destroys the window, which the checks below rely
        // on.
        QPointer<QWidget> window = GetWidget();
        const BOOL focusFirst = OnInitDialog();
        if (focusFirst && window != nullptr) FocusFirstTabStop(window);
        // When OnInitDialog has already ended the dialog, the loop is skipped and the stored
        // result is returned.
        if (!m_bEndRequested && window != nullptr) {
            m_bInModalLoop = true;
            // The cast holds because CreateWindow made a popup. The value of exec() is dropped: if
            // the loop stops without EndDialog, the result stays -1.
            static_cast<QDialog*>(window.data())->exec();
            m_bInModalLoop = false;
        }
        DestroyWindow();
        return m_nModalResult;
    });
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return ui::Sync([&] {
        m_nTemplateId = templateId;
        if (parent != nullptr) m_pParentWnd = parent;
        QWidget* parentWidget = m_pParentWnd != nullptr ? m_pParentWnd->GetWidget() : nullptr;
        if (parentWidget != nullptr) parentWidget = ui::ControlArea(parentWidget);
        if (!CreateWindow(parentWidget, false)) return false;
        // The focus answer is ignored here, so creating a page does not move the focus.
        OnInitDialog();
        return true;
    });
}

void CDialog::EndDialog(int result)
{
    ui::Sync([&] {
        m_nModalResult = result;
        m_bEndRequested = true;
        auto* dialog = dynamic_cast<QDialog*>(GetWidget());
        // Outside the loop there is nothing to stop; the flag set above tells DoModal not to start
        // it.
        if (m_bInModalLoop && dialog != nullptr) {
            dialog->done(result);
        } else if (dialog == nullptr && GetWidget() != nullptr) {
            // A page is not a QDialog and has no loop, so ending it hides the widget, which stays
            // attached until the object is destroyed.
            GetWidget()->hide();
        }
    });
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    return ui::Sync([&] {
        CDataExchange exchange(this, saveAndValidate);
        DoDataExchange(&exchange);
        return true;
    });
}

CMenu* CDialog::GetSystemMenu(BOOL revert)
{
    const ui::DialogTemplate* dialogTemplate = GetTemplate();
    if (dialogTemplate == nullptr || !(dialogTemplate->style & ui::kSysMenu)) return nullptr;
    // The menu is kept between calls, with the caller's changes. Reverting builds a new one and
    // destroys the old, so pointers from earlier calls must not be used afterwards.
    if (m_pSystemMenu == nullptr || revert) {
        m_pSystemMenu = std::make_unique<CMenu>();
        m_pSystemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_pSystemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return m_pSystemMenu.get();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true)) EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(UINT id, UINT code)
{
    if (CWnd::OnCommand(id, code)) return true;
    // Other notifications from a control numbered IDOK or IDCANCEL must not end the dialog.
    if (code != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnClose()
{
    // Going through the virtual OnCommand lets a handler for IDCANCEL see a close as well.
    OnCommand(IDCANCEL, BN_CLICKED);
}

const MessageMap* CDialog::GetMessageMap() const
{
    return CWnd::GetMessageMap();
}

void CDialog::DoDataExchange(CDataExchange*)
{
}
