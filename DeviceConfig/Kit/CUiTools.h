// The UI tools of a device: resources of one module in a chosen language
// (falling back to the primary language, then to the system's choice),
// modal dialogs from in-memory templates and message boxes.
#pragma once

#include <windows.h>

#include "VekHeap.h"

class CUiTools : public CVekHeapObject {
public:
    // Length of the buffers that messages load their texts into.
    static constexpr int kTextLength = 512;
    // Resource types by number (RT_DIALOG, RT_STRING, RT_GROUP_ICON).
    static constexpr WORD kTypeDialog = 5;
    static constexpr WORD kTypeString = 6;
    static constexpr WORD kTypeGroupIcon = 14;

    // `module` null: the process's main module.  The language starts as the
    // user's default language.
    explicit CUiTools(HMODULE module);
    virtual ~CUiTools();

    HMODULE Module() const { return m_module; }
    LANGID Language() const { return m_language; }
    void SetLanguage(LANGID language) { m_language = language; }

    // The resource in the chosen language, the primary language or the
    // system's choice; null when no language carries it.
    HRSRC FindLangResource(UINT id, WORD type) const;
    // Found, loaded and locked; `size` (optional) receives its byte count.
    const void *LockLangResource(UINT id, WORD type, DWORD *size = nullptr) const;

    // DialogBoxIndirectParamA with the language-selected template; -1 when
    // there is no procedure or no template.
    INT_PTR DoModalDialog(UINT dialogId, HWND parent, DLGPROC procedure, LPARAM object) const;

    // The UTF-16 string `id` copied into `buffer` (at most size - 1
    // characters and a 0); answers the characters copied.  0 and an empty
    // buffer when the string is missing or empty.
    int LoadLangString(UINT id, WCHAR *buffer, int size) const;
    // The same string in the ANSI code page, cut to size - 1 bytes.
    int LoadLangStringA(UINT id, char *text, int size) const;

    // A private-heap copy of the whole language-selected template (its
    // resource size), or null; the caller frees it with VekFree.
    void *CopyDialogTemplate(UINT dialogId) const;

    // MessageBoxW with the strings textId and captionId.
    int ShowMessage(HWND owner, UINT textId, UINT captionId, UINT flags) const;
    // MessageBoxA with the string textId formatted with `argument` and cut
    // to 511 characters; 0 and no box when `argument` is null.
    int ShowFormattedMessage(HWND owner, UINT textId, UINT captionId, UINT flags, const char *argument) const;

private:
    HMODULE m_module;
    LANGID m_language;
};
