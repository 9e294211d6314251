// Lines of the SNMP engine on the logger "snmp".
#pragma once
#include "LurLog.h"

inline void lus_snmp_log(uint32_t level, const char *line)
{
    lur_snmp_log().get()->print(level, "%s", line);
}
