// The driver host's work: one device opened on zelvek3, its attributes set,
// the printer selected, and what the driver then reads of it printed.
#pragma once
#include <stdint.h>
#include "CTiqToolOutput.h"
#include "JomvekToolApi.h"
#include "JomvekToolArgs.h"

// "kVekCancelled (4)"; another value: "status N".
const char *jomvektool_status_name(int32_t status);

class CJomvekToolReport {
public:
    CJomvekToolReport(const JomvekToolApi &api, const JomvekToolOptions &options, CTiqToolOutput &out)
        : m_api(api), m_options(options), m_out(out)
    {
    }

    // 0 when the selection succeeded (the values are then printed), 1
    // otherwise.
    int run();

private:
    bool set_attributes(JOMVEK_DEVICE device);
    // JOMVEK_SelectDevice, with the wizard watched when it is to be cancelled.
    int32_t select(JOMVEK_DEVICE device);
    void show_pseudo_options(JOMVEK_DEVICE device);
    void show_options(JOMVEK_DEVICE device);
    void show_input_trays(JOMVEK_DEVICE device);

    const JomvekToolApi &m_api;
    const JomvekToolOptions &m_options;
    CTiqToolOutput &m_out;
};
