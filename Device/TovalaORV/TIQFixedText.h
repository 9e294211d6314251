// Copying texts into the fixed-size text fields of records and objects.
//
// Every text that ends up in a fixed field is cut to the field's size less
// one byte and NUL-terminated, and the bytes after the NUL are zero, so a
// record copied whole to a caller never carries stale bytes.
#pragma once
#include <stddef.h>

// Copies text into field (fieldSize bytes): the bytes of text up to its
// first NUL, but never more than sourceMax of them (a source field that may
// lack its NUL) and never more than fieldSize - 1; then zeroes the rest of
// the field.  A null text empties the field; a fieldSize of 0 writes nothing.
// Source and field may overlap.  Answers the number of text bytes copied.
size_t tiq_copy_fixed_text(char *field, size_t fieldSize, const char *text,
                           size_t sourceMax = static_cast<size_t>(-1));

template <size_t N> size_t tiq_copy_fixed_text(char (&field)[N], const char *text)
{
    return tiq_copy_fixed_text(field, N, text);
}

// Copies a source field of M bytes that need not hold a NUL into field.
template <size_t N, size_t M> size_t tiq_copy_fixed_field(char (&field)[N], const char (&source)[M])
{
    return tiq_copy_fixed_text(field, N, source, M);
}
