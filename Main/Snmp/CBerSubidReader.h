// CBerSubidReader: reads the sub-identifiers of dotted OID texts for the
// encoder.  The names of one message mostly share a long prefix (the columns
// of a table row, the objects of one group), so the reader keeps the parts of
// the text it read last and reads only from the first part that differs.
#pragma once
#include <stddef.h>
#include <stdint.h>

class CBerSubidReader {
public:
    CBerSubidReader();
    ~CBerSubidReader();

    // The sub-identifiers of the n bytes of text: each part is its leading
    // decimal digits, modulo 2^32, anything else up to the next dot is
    // skipped.  The array is valid until the next read; null when memory
    // runs out.  text must stay unchanged while the reader may refer to it
    // (for one encoding).
    const uint32_t *read(const char *text, size_t n, size_t *count);

private:
    CBerSubidReader(const CBerSubidReader &) = delete;
    CBerSubidReader &operator=(const CBerSubidReader &) = delete;

    // Texts shorter than this are read into the kept arrays, which are small
    // enough for the encoder to stay a small allocation.
    static const size_t kKept = 64;

    const char *m_text;          // the text read last, when m_kept
    size_t m_length;
    size_t m_count;
    bool m_kept;
    uint32_t m_subids[kKept];
    uint8_t m_ends[kKept];       // where each part of m_text ends (its dot, or the end)
    uint32_t *m_large;           // longer texts
    size_t m_large_size;
};
