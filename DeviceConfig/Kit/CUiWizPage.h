// A page of a CUiWizard: a dialog object shown by the property sheet from a
// private copy of its language-selected template, with the wizard buttons of
// its mode, moves by template and an optional bold title font.
#pragma once

#include <windows.h>
#include <prsht.h>

#include "CUiDialog.h"

class CUiWizard;

class CUiWizPage : public CUiDialog {
public:
    // Buttons the page shows.
    enum EButtonMode { kNext = 0, kBackNext = 1, kBackFinish = 2 };

    // The title is 9 points in mode kBackNext, else 12.
    CUiWizPage(CUiWizard *wizard, UINT dialogId, int buttonMode);
    // Frees the template copy and the title font.
    ~CUiWizPage() override;

    // PSN_SETACTIVE sets the mode's buttons; PSN_WIZBACK and PSN_WIZNEXT
    // move to the back and next pages.
    INT_PTR OnNotify(WPARAM controlId, NMHDR *header) override;
    // The property-sheet page of this object; null without a template.
    virtual HPROPSHEETPAGE CreatePage();

    // Control that gets the bold title font (0: none) and its size.
    void SetTitleId(UINT controlId) { m_titleId = controlId; }
    void SetTitleSize(int points) { m_titleSize = points; }

    // The template copy that names this page to the property sheet.
    const void *Template() const { return m_page.pResource; }
    CUiWizard *Wizard() const { return m_wizard; }

    // The dialog procedure of the pages; the object is the parameter of the
    // property-sheet page.
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    void SetBackPageId(UINT dialogId) { m_backPageId = dialogId; }
    void SetNextPageId(UINT dialogId) { m_nextPageId = dialogId; }
    // Creates the bold title font and gives it to the title control.
    void SetTitleFont();
    // Answers a PSN_WIZNEXT or PSN_WIZFINISH so that the sheet stays on this
    // page.
    INT_PTR KeepPage();

private:
    void DeleteTitleFont();

    CUiWizard *m_wizard;
    PROPSHEETPAGEA m_page;
    int m_buttonMode;
    UINT m_backPageId;
    UINT m_nextPageId;
    UINT m_titleId;
    int m_titleSize;
    // Made at WM_INITDIALOG, deleted when the page window is destroyed.
    HFONT m_titleFont;
};
