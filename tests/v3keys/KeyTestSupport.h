// Helpers of the key tests: hexadecimal texts of byte strings, and a scope
// that puts wrappers around the bound CryptoAPI entry points, to count calls
// and make chosen calls fail as the platform may.
#pragma once
#include <gtest/gtest.h>

#include <stddef.h>
#include <string>
#include <vector>

#include "NLurAdvapiAPI.h"

// Names the cases of a table by the rows' `name` members.
struct RowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row> &row) const
    {
        return row.param.name;
    }
};

std::string to_hex(const unsigned char *data, size_t length);
std::vector<unsigned char> from_hex(const std::string &text);

// What the wrappers saw while the scope lived.
struct CryptCalls {
    int acquired = 0;       // successful CryptAcquireContextA
    int released = 0;       // CryptReleaseContext
    int created = 0;        // successful CryptCreateHash
    int destroyed = 0;      // CryptDestroyHash
    int hash_data = 0;      // CryptHashData calls
    size_t hashed = 0;      // bytes given to CryptHashData
};

// Which call fails (with NTE_FAIL, nothing done) while the scope lives.
enum class CryptFault {
    kNone,
    kAcquire,
    kCreateHash,
    kFirstHashData,
    kLastHashData,     // the call that hashes the 1 MiB's last byte, or a
                       // localisation's third piece
    kGetHashParam,
};

// Installs the wrappers into NLurAdvapiAPI's variables (which must be bound)
// and restores the platform's functions when it ends.  One at a time.
class CCryptSpy {
public:
    explicit CCryptSpy(CryptFault fault = CryptFault::kNone, size_t total_bytes = 0);
    ~CCryptSpy();
    const CryptCalls &calls() const;

private:
    CCryptSpy(const CCryptSpy &) = delete;
    CCryptSpy &operator=(const CCryptSpy &) = delete;
};
