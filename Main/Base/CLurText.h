// CLurText: the text value type of zeltrak5.
//
// A length, an allocation size and a NUL-terminated byte buffer.  Empty texts
// share one read-only empty buffer (allocation size 0) and cost no allocation;
// owned buffers take buckets of 63, 127, 255, 511 and 1023 usable bytes and
// beyond that the exact length; an append beyond the buckets grows the buffer
// to at least twice its usable size, so that appending n bytes one at a time
// costs O(n).  A text never reports a failure: when it
// cannot get the buffer it needs it becomes empty (callers that must know test
// the length afterwards).
//
// Searches use the C runtime's multibyte code page of the process and never
// match on the trail byte of a double-byte character.  Comparisons and
// searches treat the text as NUL-terminated even if it holds embedded NULs.
#pragma once
#include <stddef.h>

class CLurText {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    CLurText();
    CLurText(const char *text);           // null counts as empty
    CLurText(const char *bytes, size_t n);
    CLurText(const CLurText &other);
    ~CLurText();
    CLurText &operator=(const CLurText &other);   // as assign_copy
    CLurText &operator=(const char *text);        // as assign_text

    // Usable bytes of a buffer that must hold n bytes (the NUL not counted).
    static size_t bucket_size(size_t n);

    void clear();
    void assign(const char *bytes, size_t n);
    void assign_bytes(const char *bytes, size_t n);   // no-op on own data
    void assign_text(const char *text);               // no-op on own data
    void assign_copy(const CLurText &other);          // no-op on itself
    void append(const char *bytes, size_t n);
    void append_text(const char *text);
    void append_text(const CLurText &other);
    void append_char(int ch);                         // appends the low byte

    const char *c_str() const { return m_data; }
    size_t length() const { return m_length; }
    size_t size() const { return m_length; }
    bool empty() const { return m_length == 0; }
    // Bytes of the owned buffer including the NUL; 0 on the shared empty buffer.
    size_t alloc_size() const { return m_alloc; }

    CLurText &erase(size_t pos, size_t n = npos);
    // Copies up to n bytes from pos into target (which may be this text).
    void substr(CLurText &target, size_t pos, size_t n = npos) const;

    size_t find(const char *text, size_t pos) const;
    size_t find_char(int byte, size_t pos) const;
    size_t rfind(const char *text, size_t pos = npos) const;
    size_t rfind_char(int byte) const;
    bool is_lead_byte(size_t pos) const;

    // -1, 0 or 1 by unsigned byte order; a null C text counts as empty.
    int compare(const CLurText &other) const;
    int compare_text(const char *text) const;
    int compare(const char *text) const { return compare_text(text); }
    bool equals(const CLurText &other) const { return compare(other) == 0; }
    bool equals(const char *text) const { return compare_text(text) == 0; }

private:
    // Usable bytes of the buffer an append that needs `needed` bytes moves to.
    size_t growth_size(size_t needed) const;
    void release_buffer();

    size_t m_length;
    size_t m_alloc;
    char *m_data;
};

inline bool operator==(const CLurText &a, const CLurText &b) { return a.compare(b) == 0; }
inline bool operator!=(const CLurText &a, const CLurText &b) { return a.compare(b) != 0; }
inline bool operator<(const CLurText &a, const CLurText &b) { return a.compare(b) < 0; }
inline bool operator>(const CLurText &a, const CLurText &b) { return a.compare(b) > 0; }
inline bool operator<=(const CLurText &a, const CLurText &b) { return a.compare(b) <= 0; }
inline bool operator>=(const CLurText &a, const CLurText &b) { return a.compare(b) >= 0; }

inline bool operator==(const CLurText &a, const char *b) { return a.compare_text(b) == 0; }
inline bool operator!=(const CLurText &a, const char *b) { return a.compare_text(b) != 0; }
inline bool operator<(const CLurText &a, const char *b) { return a.compare_text(b) < 0; }
inline bool operator>(const CLurText &a, const char *b) { return a.compare_text(b) > 0; }
inline bool operator<=(const CLurText &a, const char *b) { return a.compare_text(b) <= 0; }
inline bool operator>=(const CLurText &a, const char *b) { return a.compare_text(b) >= 0; }

inline bool operator==(const char *a, const CLurText &b) { return b.compare_text(a) == 0; }
inline bool operator!=(const char *a, const CLurText &b) { return b.compare_text(a) != 0; }
inline bool operator<(const char *a, const CLurText &b) { return b.compare_text(a) > 0; }
inline bool operator>(const char *a, const CLurText &b) { return b.compare_text(a) < 0; }
inline bool operator<=(const char *a, const CLurText &b) { return b.compare_text(a) >= 0; }
inline bool operator>=(const char *a, const CLurText &b) { return b.compare_text(a) <= 0; }
