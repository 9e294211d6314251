// An IPv4 address in four consecutive digit-only edits (id to id + 3), one
// octet each; an octet above 255 is refused while it is typed.
#pragma once

#include "CUiEditControl.h"

class CTcpipControl : public CUiEditControl {
public:
    static constexpr UINT kOctets = 4;

    explicit CTcpipControl(UINT firstControlId);

    void Enable(bool enable) override;
    void OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // "%d.%d.%d.%d" of the four octets; false when one is empty.
    bool GetText(char *text, int size) override;
    // Dotted text of four decimal pieces (at most 31 characters are read):
    // fills the octets in turn; false for a text without exactly three
    // dots, or at the first piece that is not a number up to 255 (the
    // octets before it stay filled).
    bool SetText(const char *text) override;

    // Prepares the edits (digits only, 3 characters, enabled), then
    // SetText(text) when text is not null.
    virtual bool Init(HWND window, const char *text);

private:
    void OnOctetUpdate(UINT controlId);

    char m_lastValid[kOctets][4];
};
