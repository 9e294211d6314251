/*
 * Looks resources up by exact language and returns pointers into the loaded module; strings use
 * the same lookup, then their block is walked by hand.
 */
#include "ResourceText.h"

namespace zvres {

HMODULE ResourceModule() {
  // Loaded on the first call only; a failed load stays null for later calls too.
  static HMODULE module = LoadLibraryExW(L"" ZVRES_MODULE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return module;
}

const void* LockExact(HMODULE module, LPCWSTR type, WORD id, LANGID language, DWORD* size) {
  HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
  if (found == nullptr) {
    return nullptr;
  }
  HGLOBAL loaded = LoadResource(module, found);
  if (size != nullptr) {
    *size = SizeofResource(module, found);
  }
  return loaded == nullptr ? nullptr : LockResource(loaded);
}

bool LoadExactString(HMODULE module, WORD id, LANGID language, std::wstring* text) {
  DWORD size = 0;
  // Strings sit in blocks of 16: 4103 is entry 7 of block 257 (4103 / 16 + 1).
  const auto* block = static_cast<const WCHAR*>(
      LockExact(module, MAKEINTRESOURCEW(6) /* RT_STRING */, static_cast<WORD>(id / 16 + 1), language, &size));
  if (block == nullptr) {
    return false;
  }
  const WCHAR* end = block + size / sizeof(WCHAR);
  const WCHAR* entry = block;
  // An entry is a length word plus that many characters, with no terminator; an absent string has
  // length 0 and gives true with empty text.
  for (unsigned i = 0; i < id % 16u && entry < end; ++i) {
    entry += 1 + *entry;
  }
  if (entry >= end || entry + 1 + *entry > end) {
    return false;
  }
  text->assign(entry + 1, *entry);
  return true;
}

HFONT CreateWizardTitleFont() {
  HDC dc = GetDC(nullptr);
  // Negative means character height, not cell height: 96 dpi gives -12.
  const int height = -(GetDeviceCaps(dc, LOGPIXELSY) * 9 / 72);
  ReleaseDC(nullptr, dc);
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(font.lfFaceName, L"MS Shell Dlg");
  return CreateFontIndirectW(&font);
}

}  // namespace zvres
