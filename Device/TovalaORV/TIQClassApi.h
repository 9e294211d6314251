// TIQ_CLASS_API: marks the classes that zeltrak5 exports to C++ callers (the
// option readers).
//
// On Linux the export is default visibility (every area is built hidden),
// given by __declspec(dllexport) of the platform headers.  On Windows the
// module-definition file exports exactly the members of the DLL's export
// table, at their ordinals: a dllexport class would also export the
// base-object and deleting forms of its constructors and destructors and
// its type information, which the export table leaves inside.  A caller that
// links against the DLL's import library defines TIQ_CLASS_IMPORT first.
#pragma once
#include <windows.h>

#if defined(TIQ_CLASS_IMPORT)
#define TIQ_CLASS_API __declspec(dllimport)
#elif defined(_WIN32)
#define TIQ_CLASS_API
#else
#define TIQ_CLASS_API __declspec(dllexport)
#endif
