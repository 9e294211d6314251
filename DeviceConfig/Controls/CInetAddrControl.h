// A printer name or IP address (IPv4, IPv6, host name) in one edit: only
// ASCII letters, digits, '-', '.', ':' and '_' stay in it.
#pragma once

#include "CUiEditControl.h"

class CInetAddrControl : public CUiEditControl {
public:
    static constexpr int kMaxLength = 255;

    explicit CInetAddrControl(UINT controlId);

    void OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // The edit's text (at most 255 characters); true when it is not empty.
    bool GetText(char *text, int size) override;
    // The entry starts empty: nothing to set.
    bool SetText(const char *text) override;

    // Length limit 255, enabled; `text` goes to SetText.
    virtual bool Init(HWND window, const char *text);

private:
    // Removes the character before the caret while the text holds one that
    // is not allowed; the removal is checked again by its own EN_UPDATE.
    void OnTextUpdate(UINT controlId);
};
