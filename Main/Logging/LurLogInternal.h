// Internal hooks between the logging statics, the holders and the manager.
#pragma once
#include "ILurLogger.h"

class CLurLoggerRef;

// True while the logging statics are in place (building them on first use);
// false once they are torn down.
bool lur_log_statics_live();
// Tears the logging statics down, as unloading the module does: the manager
// is destroyed and every later log call writes nothing.  Runs once; later
// calls do nothing.
void lur_log_statics_close();
// The logger that answers once the statics are gone.
ILurLogger *lur_log_closed_logger();

// Every holder is on one list, so that the manager can clear them all.
void lur_log_register_holder(CLurLoggerRef *holder);
void lur_log_unregister_holder(CLurLoggerRef *holder);
void lur_log_clear_holders();
