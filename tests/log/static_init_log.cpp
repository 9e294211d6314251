// Logging from a static initialiser of another translation unit, as the
// codec registry does when the module is loaded: this unit is listed first
// in its program, so its objects are made before those of the tests.
#include "static_init_log.h"

#include "LurLog.h"

CRecordingOutput g_early_output("early");
ILurLogger *g_early_logger = nullptr;
ELurStatus g_early_status = kLurFailed;

namespace {

struct CEarlyLogger {
    CEarlyLogger()
    {
        g_early_logger = lur_snmp_log().get();
        g_early_logger->set_mask(kError);
        g_early_logger->set_flags(0);
        g_early_logger->add_output(&g_early_output);
        g_early_logger->print(kError, "from a static initialiser");
        g_early_status = lur_log_print("snmp", kError, "through %s", "lur_log_print");
    }
};

CEarlyLogger g_early;

}  // namespace
