// Reads zelvek3's resources in one language exactly (no fallback to another
// language): templates, strings of the string table blocks.
#ifndef TESTS_RESOURCES_RESOURCETEXT_H
#define TESTS_RESOURCES_RESOURCETEXT_H

#include <windows.h>

#include <string>

namespace zvres {

// The module holding the resources (zelvek3.dll beside the program), loaded
// as data; null when it cannot be loaded.
HMODULE ResourceModule();

// The bytes of resource `id` of `type` in exactly `language`, or null.
const void* LockExact(HMODULE module, LPCWSTR type, WORD id, LANGID language, DWORD* size = nullptr);

// String `id` in exactly `language`; false when its block is missing.
bool LoadExactString(HMODULE module, WORD id, LANGID language, std::wstring* text);

// The bold title font that the wizard pages give their title (9 points of
// "MS Shell Dlg" at the screen's resolution); the caller deletes it.
HFONT CreateWizardTitleFont();

}  // namespace zvres

#endif
