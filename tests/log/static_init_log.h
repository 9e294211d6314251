// What the static initialiser of static_init_log.cpp saw.
#pragma once
#include "log_test_util.h"

extern CRecordingOutput g_early_output;
extern ILurLogger *g_early_logger;
extern ELurStatus g_early_status;
