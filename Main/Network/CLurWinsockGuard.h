// CLurWinsockGuard: starts Winsock for one operation and cleans it up when
// the scope ends -- only when the start succeeded.
//
//     ELurStatus status;
//     CLurWinsockGuard winsock(CLurWinsockGuard::kVersion22, &status);
//     if (status != kLurOk)
//         return status;
#pragma once
#include "ELurStatus.h"

class CLurWinsockGuard {
public:
    enum EVersion { kVersion11, kVersion22 };

    CLurWinsockGuard(EVersion version, ELurStatus *status);
    ~CLurWinsockGuard();

private:
    CLurWinsockGuard(const CLurWinsockGuard &) = delete;
    CLurWinsockGuard &operator=(const CLurWinsockGuard &) = delete;

    bool m_started;
};
