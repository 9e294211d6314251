/*
 * Defines the one lock object that NLurAdvapiAPI::load binds under.
 */
#include "LusLibraryLock.h"

CLurCriticalSection lus_library_lock;
