/*
 * Builds a property-sheet wizard from page objects and runs it. AddPage puts each page and its
 * sheet handle at the same index of two arrays, and the header points at the handle array, so
 * PropertySheetA finds the pages in the order they were added. Run gives the handles up for good:
 * after it, AddPage takes no more pages and the destructor deletes page objects only.
 */
#include "CUiWizard.h"

#include <string.h>

#include "CUiTools.h"
#include "CUiWizPage.h"

CUiWizard::CUiWizard(CUiTools *tools) : m_tools(tools), m_handlesOwned(true)
{
    memset(&m_header, 0, sizeof m_header);
    m_header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    m_header.dwFlags = PSH_WIZARD;
    m_header.hInstance = tools ? tools->Module() : nullptr;
    m_header.phpage = m_handles;
    memset(m_pages, 0, sizeof m_pages);
    memset(m_handles, 0, sizeof m_handles);
}

CUiWizard::~CUiWizard()
{
    for (UINT i = 0; i < m_header.nPages; ++i) {
        // The handle goes before its page object, whose destructor frees the template copy the
        // handle was made from.
        if (m_handlesOwned && m_handles[i]) {
            DestroyPropertySheetPage(m_handles[i]);
        }
        delete m_pages[i];
    }
}

bool CUiWizard::AddPage(CUiWizPage *page)
{
    if (!page) {
        return false;
    }
    HPROPSHEETPAGE handle = nullptr;
    if (m_header.nPages < kMaxPages && m_handlesOwned) {
        handle = page->CreatePage();
    }
    if (!handle) {
        delete page;
        return false;
    }
    m_pages[m_header.nPages] = page;
    m_handles[m_header.nPages] = handle;
    ++m_header.nPages;
    return true;
}

INT_PTR CUiWizard::Run(HWND parent, UINT startPage)
{
    m_header.hwndParent = parent;
    m_header.nStartPage = startPage;
    m_handlesOwned = false;
    return PropertySheetA(&m_header);
}

void CUiWizard::SetIcon(UINT iconId)
{
    m_header.dwFlags |= PSH_USEICONID;
    m_header.pszIcon = MAKEINTRESOURCEA(iconId);
}

void CUiWizard::SetNextPage(HWND pageWindow, UINT dialogId)
{
    CUiWizPage *page = FindPage(dialogId);
    LONG_PTR next = page ? reinterpret_cast<LONG_PTR>(page->Template()) : 0;
    SetWindowLongPtrA(pageWindow, DWLP_MSGRESULT, next);
}

CUiWizPage *CUiWizard::FindPage(UINT dialogId)
{
    for (UINT i = 0; i < m_header.nPages; ++i) {
        if (m_pages[i]->DialogId() == dialogId) {
            return m_pages[i];
        }
    }
    return nullptr;
}
