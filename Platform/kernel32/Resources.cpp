// Resources: each module built with lur_add_resources carries the compiled
// resource script (windres's binary .res file) and registers it here when it
// is loaded.  The entries are indexed once, in the file's own format, and
// looked up by type, name and language as Windows (and Wine) do:
// FindResourceEx with a language of its own finds that exact language only;
// a neutral language (FindResource) falls back on the user's language, its
// primary language, English and finally the first language present.
#include "Kernel32Internal.h"

#include <dlfcn.h>
#include <string.h>

#include <new>

namespace lurplat {
namespace {

constexpr WORD kMaxNameUnits = 256;

// A type or name: an ordinal, or a string kept upper case as the resource
// compiler writes it (compared without case).
struct ResName {
  WORD ordinal = 0;  // 0: a string
  WORD length = 0;
  WORD text[kMaxNameUnits] = {};
};

struct ResEntry {
  ResName type;
  ResName name;
  WORD language = 0;
  const BYTE *data = nullptr;
  DWORD size = 0;
};

struct ResModule {
  HMODULE base = nullptr;
  const void *anchor = nullptr;
  ResEntry *entries = nullptr;
  size_t count = 0;
  ResModule *next = nullptr;
};

pthread_mutex_t g_res_lock = PTHREAD_MUTEX_INITIALIZER;
ResModule *g_res_modules = nullptr;

WORD upper_unit(WORD c) { return (c >= 'a' && c <= 'z') ? (WORD)(c - 'a' + 'A') : c; }

DWORD read_dword(const BYTE *p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }
WORD read_word(const BYTE *p) { return (WORD)(p[0] | p[1] << 8); }

// Reads a type or name field at p (never past end); answers the bytes used or 0.
size_t read_name(const BYTE *p, const BYTE *end, ResName *out) {
  if (end - p < 2) return 0;
  if (read_word(p) == 0xFFFF) {
    if (end - p < 4) return 0;
    out->ordinal = read_word(p + 2);
    return 4;
  }
  size_t used = 0;
  out->ordinal = 0;
  out->length = 0;
  for (;;) {
    if (end - (p + used) < 2) return 0;
    WORD c = read_word(p + used);
    used += 2;
    if (c == 0) return used;
    if (out->length == kMaxNameUnits) return 0;
    out->text[out->length++] = upper_unit(c);
  }
}

// Indexes a .res image: a sequence of entries, each a header (sizes, type,
// name, language) followed by its data, both aligned to 4 bytes.  The first
// entry of a .res file is an empty one.
size_t index_entries(const BYTE *image, size_t size, ResEntry *out) {
  size_t count = 0;
  size_t offset = 0;
  while (size - offset >= 32) {
    const BYTE *entry = image + offset;
    DWORD data_size = read_dword(entry);
    DWORD header_size = read_dword(entry + 4);
    if (header_size < 32 || header_size > size - offset || data_size > size - offset - header_size) break;
    const BYTE *header_end = entry + header_size;
    ResEntry parsed;
    size_t used = read_name(entry + 8, header_end, &parsed.type);
    size_t used_name = used ? read_name(entry + 8 + used, header_end, &parsed.name) : 0;
    if (!used || !used_name) break;
    size_t fixed = (8 + used + used_name + 3) & ~(size_t)3;
    if (fixed + 16 > header_size) break;
    parsed.language = read_word(entry + fixed + 6);
    parsed.data = header_end;
    parsed.size = data_size;
    bool empty = parsed.type.ordinal == 0 && parsed.type.length == 0;
    if (!empty) {
      if (out) out[count] = parsed;
      ++count;
    }
    offset = (offset + header_size + data_size + 3) & ~(size_t)3;
    if (offset > size) break;
  }
  return count;
}

// The module whose resources these are (the calling module for null).
ResModule *find_res_module(HMODULE module) {
  for (ResModule *m = g_res_modules; m; m = m->next) {
    if (m->base == module) return m;
  }
  return nullptr;
}

bool name_matches(const ResName &have, const void *want, bool wide) {
  if (IS_INTRESOURCE(want)) return have.ordinal != 0 && have.ordinal == (WORD)(ULONG_PTR)want;
  if (have.ordinal != 0) return false;
  WORD i = 0;
  if (wide) {
    const WCHAR *w = static_cast<const WCHAR *>(want);
    if (w[0] == '#') return false;
    for (; w[i]; ++i) {
      if (i == have.length || upper_unit((WORD)w[i]) != have.text[i]) return false;
    }
  } else {
    const unsigned char *a = static_cast<const unsigned char *>(want);
    for (; a[i]; ++i) {
      if (i == have.length || upper_unit(a[i]) != have.text[i]) return false;
    }
  }
  return i == have.length;
}

// "#123" names the ordinal 123, as on Windows.
const void *ordinal_of_text(const void *name, bool wide) {
  if (IS_INTRESOURCE(name)) return name;
  unsigned value = 0;
  size_t i = 1;
  auto unit = [&](size_t k) -> unsigned {
    return wide ? (unsigned)static_cast<const WCHAR *>(name)[k] : static_cast<const unsigned char *>(name)[k];
  };
  if (unit(0) != '#' || unit(1) == 0) return name;
  for (; unit(i); ++i) {
    if (unit(i) < '0' || unit(i) > '9') return name;
    value = value * 10 + (unit(i) - '0');
    if (value > 0xFFFF) return name;
  }
  return (const void *)(ULONG_PTR)value;
}

const ResEntry *find_language(const ResModule *m, const void *type, const void *name, bool wide, WORD language,
                              DWORD *error) {
  type = ordinal_of_text(type, wide);
  name = ordinal_of_text(name, wide);
  bool type_seen = false;
  bool name_seen = false;
  const ResEntry *first = nullptr;
  const ResEntry *matches[5] = {};
  // Wanted languages, best first.  A language of its own is wanted exactly.
  WORD wanted[5];
  int wanted_count = 0;
  wanted[wanted_count++] = language;
  if (PRIMARYLANGID(language) == LANG_NEUTRAL) {
    wanted[0] = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    LANGID user = GetUserDefaultLangID();
    wanted[wanted_count++] = user;
    wanted[wanted_count++] = MAKELANGID(PRIMARYLANGID(user), SUBLANG_NEUTRAL);
    wanted[wanted_count++] = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    wanted[wanted_count++] = MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL);
  }
  for (size_t i = 0; i < m->count; ++i) {
    const ResEntry &e = m->entries[i];
    if (!name_matches(e.type, type, wide)) continue;
    type_seen = true;
    if (!name_matches(e.name, name, wide)) continue;
    name_seen = true;
    if (!first) first = &e;
    for (int k = 0; k < wanted_count; ++k) {
      if (!matches[k] && e.language == wanted[k]) matches[k] = &e;
    }
  }
  for (int k = 0; k < wanted_count; ++k) {
    if (matches[k]) return matches[k];
  }
  if (wanted_count > 1 && first) return first;
  *error = !type_seen ? ERROR_RESOURCE_TYPE_NOT_FOUND
                      : !name_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_LANG_NOT_FOUND;
  return nullptr;
}

HRSRC find_resource(HMODULE module, const void *type, const void *name, bool wide, WORD language) {
  if (!module) module = GetModuleHandleA(nullptr);
  if (!type || !name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  pthread_mutex_lock(&g_res_lock);
  ResModule *m = find_res_module(module);
  DWORD error = ERROR_RESOURCE_DATA_NOT_FOUND;
  const ResEntry *entry = m ? find_language(m, type, name, wide, language, &error) : nullptr;
  pthread_mutex_unlock(&g_res_lock);
  if (!entry) SetLastError(error);
  return (HRSRC)entry;
}

// The entry behind a handle of this module, or null.
const ResEntry *entry_of(HMODULE module, HRSRC handle) {
  if (!module) module = GetModuleHandleA(nullptr);
  const ResEntry *found = nullptr;
  pthread_mutex_lock(&g_res_lock);
  if (ResModule *m = find_res_module(module)) {
    const ResEntry *e = reinterpret_cast<const ResEntry *>(handle);
    if (e >= m->entries && e < m->entries + m->count) found = e;
  }
  pthread_mutex_unlock(&g_res_lock);
  return found;
}

}  // namespace
}  // namespace lurplat

using namespace lurplat;

extern "C" {

// Called by the code that lur_add_resources adds to a module, at its load.
__attribute__((visibility("default"))) void lurplat_register_resources(const void *anchor, const void *data,
                                                                         size_t size) {
  Dl_info info;
  if (!anchor || !data || dladdr(anchor, &info) == 0) return;
  const BYTE *image = static_cast<const BYTE *>(data);
  size_t count = index_entries(image, size, nullptr);
  ResModule *m = new (std::nothrow) ResModule;
  ResEntry *entries = new (std::nothrow) ResEntry[count ? count : 1];
  if (!m || !entries) {
    delete m;
    delete[] entries;
    return;
  }
  index_entries(image, size, entries);
  m->base = static_cast<HMODULE>(info.dli_fbase);
  m->anchor = anchor;
  m->entries = entries;
  m->count = count;
  pthread_mutex_lock(&g_res_lock);
  m->next = g_res_modules;
  g_res_modules = m;
  pthread_mutex_unlock(&g_res_lock);
}

__attribute__((visibility("default"))) void lurplat_unregister_resources(const void *anchor) {
  pthread_mutex_lock(&g_res_lock);
  for (ResModule **link = &g_res_modules; *link; link = &(*link)->next) {
    ResModule *m = *link;
    if (m->anchor == anchor) {
      *link = m->next;
      delete[] m->entries;
      delete m;
      break;
    }
  }
  pthread_mutex_unlock(&g_res_lock);
}

HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  return find_resource(hModule, lpType, lpName, true, wLanguage);
}

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
  return find_resource(hModule, lpType, lpName, false, wLanguage);
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  return find_resource(hModule, lpType, lpName, false, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const ResEntry *e = entry_of(hModule, hResInfo);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return (HGLOBAL)e->data;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

BOOL WINAPI FreeResource(HGLOBAL hResData) {
  (void)hResData;
  return FALSE;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const ResEntry *e = entry_of(hModule, hResInfo);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return e->size;
}

}  // extern "C"
