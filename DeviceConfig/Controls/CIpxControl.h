// An IPX address in two upper-case edits: the network (id, 8 hexadecimal
// digits) and the node (id + 1, 12 digits); anything else is refused while it
// is typed.
#pragma once

#include "CUiEditControl.h"

class CIpxControl : public CUiEditControl {
public:
    static constexpr int kNetworkLength = 8;
    static constexpr int kNodeLength = 12;

    explicit CIpxControl(UINT firstControlId);

    void Enable(bool enable) override;
    void OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // "network:node" when the network has exactly 8 and the node exactly 12
    // characters; false otherwise.
    bool GetText(char *text, int size) override;

    // Prepares both edits (upper case, 8 and 12 characters, enabled); `text`
    // goes to the base SetText (no effect).
    virtual bool Init(HWND window, const char *text);

private:
    void OnPartUpdate(UINT controlId);

    char m_lastValid[2][32];
};
