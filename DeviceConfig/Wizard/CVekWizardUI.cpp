/*
 * Puts the three pages together for one device, shows them as a wizard and records a cancel in the
 * device's status.
 */
#include "CVekWizardUI.h"

#include "CBroadcastPage.h"
#include "CInputAddressPage.h"
#include "CSelectMethodPage.h"
#include "CVekDevice.h"
#include "resource.h"

CVekWizardUI::CVekWizardUI(CVekDevice *device) : CUiWizard(&device->Tools()), m_device(device) {}

void CVekWizardUI::TakeTransports()
{
    CIlvaneDll &tiq = m_device->Tiq();
    m_ipv4 = tiq.TIQTransportAvailable(kTIQTransportIPv4) != 0;
    m_ipv6 = tiq.TIQTransportAvailable(kTIQTransportIPv6) != 0;
    m_ipx = m_device->Mode() != kVekSelectForBrowser && tiq.TIQTransportAvailable(kTIQTransportIPX) != 0;
}

INT_PTR CVekWizardUI::QueryCancel()
{
    m_device->SetStatus(kVekCancelled);
    // Zero lets the sheet go on closing.
    return 0;
}

INT_PTR CVekWizardUI::Run(HWND parent, UINT startPage)
{
    // Comes first, because the constructors of the pages choose their starting protocol from these
    // answers.
    TakeTransports();
    // AddPage destroys a page it cannot add.
    if (!AddPage(new CSelectMethodPage(this)) || !AddPage(new CBroadcastPage(this)) ||
        !AddPage(new CInputAddressPage(this))) {
        m_device->ShowError(nullptr, IDS_NO_MEMORY);
        return 0;
    }
    SetIcon(IDI_WIZARD);
    return CUiWizard::Run(parent, startPage);
}
