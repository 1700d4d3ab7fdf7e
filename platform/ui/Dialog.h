// CDialog: a dialog built from a numbered template, run modally or created inside another window.
#pragma once

#include <memory>

#include "platform/ui/Wnd.h"

class CDataExchange;
class CMenu;

namespace ui {
struct DialogTemplate;
}

// Keys as on the original platform: Escape sends IDCANCEL; Enter presses the push button that
// has the focus, else the default push button, else sends IDOK. IDOK and IDCANCEL go to the
// message map first and then to OnOK / OnCancel. The window system's close (close box, Alt+F4)
// arrives as OnSysCommand(SC_CLOSE), then OnClose, which sends IDCANCEL.
class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the dialog, runs OnInitDialog, and runs a modal loop until EndDialog; the window
    // is destroyed before it returns. Returns EndDialog's result, -1 when the template is missing.
    // Without a parent the dialog is owned by the application's main window (or the active modal one).
    virtual INT_PTR DoModal();
    // Creates the dialog inside parent (a dialog's client area or a control such as a tab
    // control) and runs OnInitDialog; it stays hidden unless its template says visible.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Ends the modal loop with result (at once, or as soon as it starts when called before).
    void EndDialog(int result);

    // Runs DoDataExchange: true moves the controls into the members, false the other way.
    BOOL UpdateData(BOOL saveAndValidate = true);
    UINT GetTemplateId() const { return m_nTemplateId; }
    const ui::DialogTemplate* GetTemplate() const;
    CMenu* GetSystemMenu(BOOL revert) override;

    // Runs after the controls exist; the base runs the data exchange. Returning true gives the
    // focus to the first tab stop.
    virtual BOOL OnInitDialog();
    // The base moves the controls into the members and ends the dialog with IDOK.
    virtual void OnOK();
    // The base ends the dialog with IDCANCEL.
    virtual void OnCancel();

    BOOL OnCommand(UINT id, UINT code) override;
    void OnClose() override;
    const MessageMap* GetMessageMap() const override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    BOOL CreateWindow(QWidget* parentWidget, bool popup);
    void DestroyWindow();

    UINT m_nTemplateId;
    CWnd* m_pParentWnd;
    INT_PTR m_nModalResult = -1;
    bool m_bInModalLoop = false;
    bool m_bEndRequested = false;
    std::unique_ptr<CMenu> m_pSystemMenu;
};
