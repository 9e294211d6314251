// A property-sheet wizard whose pages are dialog objects (CUiWizPage) made
// from in-memory copies of the language-selected templates.
#pragma once

#include <windows.h>
#include <prsht.h>

#include "VekHeap.h"

class CUiTools;
class CUiWizPage;

class CUiWizard : public CVekHeapObject {
public:
    static constexpr UINT kMaxPages = 100;

    explicit CUiWizard(CUiTools *tools);
    // Destroys the page objects.
    virtual ~CUiWizard();

    // Takes ownership of `page`: true when its property-sheet page was made
    // and stored; otherwise (no page, 100 pages already, no page handle)
    // the page object is destroyed and the answer is false.
    virtual bool AddPage(CUiWizPage *page);
    // Shows the wizard modally from page index `startPage`; answers
    // PropertySheetA's result.
    virtual INT_PTR Run(HWND parent, UINT startPage);
    // The wizard's icon, a resource id of the module.
    virtual void SetIcon(UINT iconId);
    // Makes the property sheet move from `pageWindow` to the page of
    // `dialogId` (named by its template); no such page: the default move.
    virtual void SetNextPage(HWND pageWindow, UINT dialogId);
    // The first page of `dialogId`, or null.
    virtual CUiWizPage *FindPage(UINT dialogId);

    CUiTools *Tools() const { return m_tools; }
    UINT PageCount() const { return m_header.nPages; }

private:
    CUiWizard(const CUiWizard &) = delete;
    CUiWizard &operator=(const CUiWizard &) = delete;

    CUiTools *m_tools;
    // First-version header; nPages counts the pages and handles below.
    PROPSHEETHEADERA m_header;
    CUiWizPage *m_pages[kMaxPages];
    HPROPSHEETPAGE m_handles[kMaxPages];
    // The property sheet destroys the page handles when it ends; until it
    // has run they are the wizard's.
    bool m_handlesOwned;
};
