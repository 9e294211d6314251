// Copies of texts into fixed-size buffers: a text longer than its buffer is
// cut to size - 1 and terminated, never inside a double-byte character.
#pragma once

#include <windows.h>

// Copies `source` (null counts as empty) into `dest` of `size` bytes; answers
// the bytes copied.  Nothing is written when dest is null or size < 1.
int UiCopyText(char *dest, int size, const char *source);
