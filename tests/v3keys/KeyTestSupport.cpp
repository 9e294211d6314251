/*
 * Turns bytes into lower-case hexadecimal and back, and swaps six bound CryptoAPI pointers for
 * wrappers that count calls, fail a chosen one and otherwise pass the call on. The spy's
 * constructor saves the real pointers, clears the counts and then installs the wrappers; its
 * destructor puts the pointers back. The wrappers are plain functions, so they share the saved
 * pointers, the counts and the chosen fault through file-level variables without a lock. That
 * allows one scope at a time, with the calls under it on one thread.
 */
#include "KeyTestSupport.h"

#include <stdio.h>

using namespace NLurAdvapiAPI;

std::string to_hex(const unsigned char *data, size_t length)
{
    std::string text;
    char digits[3];
    for (size_t i = 0; i < length; ++i) {
        snprintf(digits, sizeof(digits), "%02x", data[i]);
        text += digits;
    }
    return text;
}

std::vector<unsigned char> from_hex(const std::string &text)
{
    std::vector<unsigned char> bytes;
    // Stops before a lone last digit, so "abc" gives the one byte 0xab; a pair such as "zz" makes
    // std::stoul throw.
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

namespace {

struct Saved {
    PFN_CryptAcquireContextA acquire;
    PFN_CryptReleaseContext release;
    PFN_CryptCreateHash create;
    PFN_CryptDestroyHash destroy;
    PFN_CryptHashData hash_data;
    PFN_CryptGetHashParam get_param;
};

Saved g_saved;
CryptCalls g_calls;
CryptFault g_fault = CryptFault::kNone;
size_t g_total = 0;

BOOL fault()
{
    SetLastError(static_cast<DWORD>(NTE_FAIL));
    return FALSE;
}

BOOL WINAPI spy_acquire(HCRYPTPROV *provider, LPCSTR container, LPCSTR name, DWORD type, DWORD flags)
{
    if (g_fault == CryptFault::kAcquire)
        return fault();
    BOOL ok = g_saved.acquire(provider, container, name, type, flags);
    if (ok)
        ++g_calls.acquired;
    return ok;
}

BOOL WINAPI spy_release(HCRYPTPROV provider, DWORD flags)
{
    ++g_calls.released;
    return g_saved.release(provider, flags);
}

BOOL WINAPI spy_create(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags, HCRYPTHASH *hash)
{
    if (g_fault == CryptFault::kCreateHash)
        return fault();
    BOOL ok = g_saved.create(provider, algorithm, key, flags, hash);
    if (ok)
        ++g_calls.created;
    return ok;
}

BOOL WINAPI spy_destroy(HCRYPTHASH hash)
{
    ++g_calls.destroyed;
    return g_saved.destroy(hash);
}

BOOL WINAPI spy_hash_data(HCRYPTHASH hash, const BYTE *data, DWORD length, DWORD flags)
{
    // Counted before the fault checks, so the first call sees 1; a call failed here adds to this
    // count but not to hashed.
    ++g_calls.hash_data;
    if (g_fault == CryptFault::kFirstHashData && g_calls.hash_data == 1)
        return fault();
    // With a total of 52 and pieces of 20, 12 and 20 bytes the sums are 20, 32 and 52, so the
    // third call fails.
    if (g_fault == CryptFault::kLastHashData && g_calls.hashed + length >= g_total)
        return fault();
    g_calls.hashed += length;
    return g_saved.hash_data(hash, data, length, flags);
}

BOOL WINAPI spy_get_param(HCRYPTHASH hash, DWORD param, BYTE *data, DWORD *length, DWORD flags)
{
    if (g_fault == CryptFault::kGetHashParam)
        return fault();
    return g_saved.get_param(hash, param, data, length, flags);
}

}  // namespace

CCryptSpy::CCryptSpy(CryptFault fault_at, size_t total_bytes)
{
    // Must come before the pointers change: saved wrappers would forward to themselves without
    // end.
    g_saved = {p_CryptAcquireContextA, p_CryptReleaseContext, p_CryptCreateHash,
               p_CryptDestroyHash,     p_CryptHashData,       p_CryptGetHashParam};
    g_calls = CryptCalls();
    g_fault = fault_at;
    g_total = total_bytes;
    p_CryptAcquireContextA = spy_acquire;
    p_CryptReleaseContext = spy_release;
    p_CryptCreateHash = spy_create;
    p_CryptDestroyHash = spy_destroy;
    p_CryptHashData = spy_hash_data;
    p_CryptGetHashParam = spy_get_param;
}

CCryptSpy::~CCryptSpy()
{
    p_CryptAcquireContextA = g_saved.acquire;
    p_CryptReleaseContext = g_saved.release;
    p_CryptCreateHash = g_saved.create;
    p_CryptDestroyHash = g_saved.destroy;
    p_CryptHashData = g_saved.hash_data;
    p_CryptGetHashParam = g_saved.get_param;
    g_fault = CryptFault::kNone;
}

const CryptCalls &CCryptSpy::calls() const { return g_calls; }
