// The SNMP community name in one masked edit (at most 32 characters): shown
// in clear once the user empties it, checked for its character ranges when
// the page moves on.
#pragma once

#include "CUiEditControl.h"

class CCommuNamControl : public CUiEditControl {
public:
    static constexpr int kMaxLength = 32;

    explicit CCommuNamControl(UINT controlId);

    void OnCommand(UINT controlId, HWND controlWindow, UINT notificationCode) override;
    // Writes a non-null text into the edit.
    bool SetText(const char *text) override;

    // `text` (not null) is the initial text; length 32, masked with '*'.
    // Shown: the initial text is written into the edit; not shown: the edit
    // and its two labels are hidden.
    virtual bool Init(HWND window, const char *text, bool shown);
    // The edit's UTF-16 text (at most 32 characters) into `text` of `size`
    // characters; true when it is not empty.
    virtual bool GetTextW(WCHAR *text, int size);

    // True when every character lies in U+0020 to U+007E or U+FF61 to
    // U+FF9F.  Otherwise the initial text (when there is one) is put back
    // masked, the focus goes to the edit, and the answer is false.
    bool Validate();

private:
    // The edit has become empty: what is typed next shows in clear.
    void OnTextUpdate();

    char m_initialText[kMaxLength + 1];
};
