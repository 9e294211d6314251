// Page 2 of the wizard: the printers a broadcast search found, one line each
// ("address<TAB>host name", with the SNMP version that found it as the
// line's data).  It searches every time it becomes active.
#pragma once

#include <stdint.h>

#include "CUiWizPage.h"

class CVekWizardUI;

class CBroadcastPage : public CUiWizPage {
public:
    // The longest line read back: an address, a TAB and a host name.
    static constexpr int kMaxLineLength = 63 + 1 + 255;

    explicit CBroadcastPage(CVekWizardUI *wizard);

    // Activation searches (a failed search goes back to page 1); Finish
    // reads the selected printer; Cancel sets status 4.
    INT_PTR OnNotify(WPARAM controlId, NMHDR *header) override;
    // Empties the list and fills it with a search of page 1's settings;
    // true when printers were found.
    virtual bool Search();
    // Reads the printer of the selected line with the SNMP version that
    // listed it; true when it became current.
    virtual bool Finish();

private:
    CVekWizardUI *m_wizard;
    int32_t m_kind = 0;
};
