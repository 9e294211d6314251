// For the unit tests only: moves the request-id counter, so that its wrap can
// be tested without 2^31 calls.  The next lur_next_request_id() answers value + 1.
#pragma once
#include <stdint.h>

void lur_set_request_id_counter(int32_t value);
