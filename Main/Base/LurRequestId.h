// The process-wide source of SNMP request ids: 0 on the first call of the
// process, then 1, 2, ...; after 2147483647 comes -2147483648 and after -1
// again 0.  One interlocked operation, no lock.
#pragma once
#include <stdint.h>

int32_t lur_next_request_id();
