/*
 * Finds dialog templates and strings of one module by language and turns them into modal dialogs,
 * text buffers and message boxes. The loaders go through LockLangResource, which asks
 * FindLangResource for a match to m_language. Nothing is cached, so a changed language takes
 * effect at the next load. LoadLangString parses the string-table block itself, and
 * LoadLangStringA converts its result.
 */
#include "CUiTools.h"

#include <string.h>

#include "UiText.h"

namespace {

// Strings live in table blocks of 16: each entry is a 16-bit length and that
// many UTF-16 units.
const UINT kStringsPerBlock = 16;
// wsprintfA writes at most 1024 bytes.
const int kFormatLength = 1024;
// Room for 512 UTF-16 units in any ANSI code page (up to 3 bytes each).
const int kConvertLength = 3 * CUiTools::kTextLength + 1;

}  // namespace

CUiTools::CUiTools(HMODULE module) : m_module(module), m_language(GetUserDefaultLangID()) {}

CUiTools::~CUiTools() {}

HRSRC CUiTools::FindLangResource(UINT id, WORD type) const
{
    LPCWSTR typeW = MAKEINTRESOURCEW(type);
    LPCWSTR nameW = MAKEINTRESOURCEW(id);
    HRSRC found = FindResourceExW(m_module, typeW, nameW, m_language);
    // The mask keeps the low 10 bits, which hold the primary language: 0x0C07 becomes 0x0007.
    if (!found) {
        // The primary language with the neutral sublanguage.
        found = FindResourceExW(m_module, typeW, nameW, static_cast<WORD>(m_language & 0x3ff));
    }
    if (!found) {
        found = FindResourceA(m_module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
    }
    return found;
}

const void *CUiTools::LockLangResource(UINT id, WORD type, DWORD *size) const
{
    if (size) {
        *size = 0;
    }
    HRSRC found = FindLangResource(id, type);
    if (!found) {
        return nullptr;
    }
    HGLOBAL loaded = LoadResource(m_module, found);
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes && size) {
        *size = SizeofResource(m_module, found);
    }
    // The pointer leads into the loaded module: it needs no freeing, must not be written through
    // and is good only while the module stays loaded.
    return bytes;
}

INT_PTR CUiTools::DoModalDialog(UINT dialogId, HWND parent, DLGPROC procedure, LPARAM object) const
{
    const void *dialogTemplate = procedure ? LockLangResource(dialogId, kTypeDialog) : nullptr;
    if (!dialogTemplate) {
        // The same value that DialogBoxIndirectParamA gives when it fails, so a caller has one
        // failure answer to test.
        return -1;
    }
    return DialogBoxIndirectParamA(m_module, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), parent, procedure,
                                   object);
}

int CUiTools::LoadLangString(UINT id, WCHAR *buffer, int size) const
{
    if (!buffer || size < 1) {
        return 0;
    }
    buffer[0] = 0;
    DWORD bytes = 0;
    // Blocks are numbered from 1: string 100 is in block 100 / 16 + 1 = 7, as entry 100 % 16 = 4.
    const WORD *units =
        static_cast<const WORD *>(LockLangResource(id / kStringsPerBlock + 1, kTypeString, &bytes));
    if (!units) {
        return 0;
    }
    // Walk to the entry inside the block, never past the resource's end.
    const DWORD count = bytes / sizeof(WORD);
    DWORD at = 0;
    for (UINT entry = 0; entry < id % kStringsPerBlock; ++entry) {
        if (at >= count) {
            return 0;
        }
        // Steps over the length word and its text: after a 3-character entry at 0 the next one
        // starts at 4. An empty entry takes up just its length word.
        at += 1u + units[at];
    }
    if (at >= count) {
        return 0;
    }
    DWORD length = units[at];
    // Here at is below count, so the unsigned subtraction cannot wrap. An entry that claims more
    // units than the resource has left is refused whole, not cut.
    if (length > count - at - 1) {
        return 0;
    }
    if (length > static_cast<DWORD>(size - 1)) {
        length = static_cast<DWORD>(size - 1);
    }
    for (DWORD i = 0; i < length; ++i) {
        buffer[i] = static_cast<WCHAR>(units[at + 1 + i]);
    }
    // Table strings carry a length and need no terminator, so one is added here.
    buffer[length] = 0;
    return static_cast<int>(length);
}

int CUiTools::LoadLangStringA(UINT id, char *text, int size) const
{
    if (!text || size < 1) {
        return 0;
    }
    text[0] = '\0';
    WCHAR wide[kTextLength];
    if (LoadLangString(id, wide, kTextLength) == 0) {
        return 0;
    }
    // WideCharToMultiByte fails instead of truncating when its output buffer is too small. The
    // text is therefore converted in full first and cut to the caller's size afterwards.
    char converted[kConvertLength];
    if (WideCharToMultiByte(CP_ACP, 0, wide, -1, converted, kConvertLength, nullptr, nullptr) <= 0) {
        return 0;
    }
    return UiCopyText(text, size, converted);
}

void *CUiTools::CopyDialogTemplate(UINT dialogId) const
{
    DWORD size = 0;
    const void *dialogTemplate = LockLangResource(dialogId, kTypeDialog, &size);
    if (!dialogTemplate || size == 0) {
        return nullptr;
    }
    void *copy = VekAlloc(size);
    if (copy) {
        memcpy(copy, dialogTemplate, size);
    }
    return copy;
}

int CUiTools::ShowMessage(HWND owner, UINT textId, UINT captionId, UINT flags) const
{
    WCHAR text[kTextLength];
    WCHAR caption[kTextLength];
    // A missing string leaves its buffer empty, so the box still appears, with that text blank.
    LoadLangString(textId, text, kTextLength);
    LoadLangString(captionId, caption, kTextLength);
    return MessageBoxW(owner, text, caption, flags);
}

int CUiTools::ShowFormattedMessage(HWND owner, UINT textId, UINT captionId, UINT flags,
                                   const char *argument) const
{
    if (!argument) {
        return 0;
    }
    char format[kFormatLength];
    char caption[kTextLength];
    // This string becomes the wsprintfA format and gets one text argument, so it may hold a single
    // %s and no other placeholder; a literal percent sign is written %%.
    LoadLangStringA(textId, format, kFormatLength);
    LoadLangStringA(captionId, caption, kTextLength);
    // wsprintfA may fill all of its 1024 bytes; the box shows at most 511
    // characters of it.
    char formatted[kFormatLength + 1];
    formatted[0] = '\0';
    wsprintfA(formatted, format, argument);
    formatted[kFormatLength] = '\0';
    char text[kTextLength];
    UiCopyText(text, kTextLength, formatted);
    return MessageBoxA(owner, text, caption, flags);
}
