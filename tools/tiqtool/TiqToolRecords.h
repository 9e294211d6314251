// Readable forms of the records that both tools print.
#pragma once
#include <stdint.h>
#include "CTiqToolOutput.h"
#include "TIQ.h"

// One input-tray record: "  [index] name  description" and its details.
void tiqtool_print_input_tray(CTiqToolOutput &out, int32_t index, const TIQInputTrayInfoEx &record);
