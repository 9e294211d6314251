// The recorder of the lines written to the logger "socket", so a test can
// check that a failure wrote its line (and a good path wrote none).
#pragma once
#include "LurTestLogRecorder.h"

// One recorder per test program, attached before the first test.
inline CLurTestLogRecorder &log_recorder()
{
    static CLurTestLogRecorder recorder("net-test-recorder");
    static const bool attached = (recorder.attach(lur_get_logger("socket")), true);
    (void)attached;
    return recorder;
}
