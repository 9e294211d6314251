/*
 * Ties one Winsock start to a scope: the constructor records whether the chosen version started,
 * and the destructor cleans up accordingly.
 */
#include "CLurWinsockGuard.h"

#include "NLurSocketAPI.h"

CLurWinsockGuard::CLurWinsockGuard(EVersion version, ELurStatus *status) : m_started(false)
{
    ELurStatus result = version == kVersion11 ? NLurSocketAPI::startup_1_1() : NLurSocketAPI::startup_2_2();
    m_started = result == kLurOk;
    if (status != nullptr)
        *status = result;
}

CLurWinsockGuard::~CLurWinsockGuard()
{
    if (m_started)
        NLurSocketAPI::cleanup();
}
