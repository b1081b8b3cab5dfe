// ChooseColorA and the extended error of the last common dialog.
#include "CColorChooser.h"

#include <commdlg.h>

namespace {

// Each thread has its own code, so a dialog on one thread does not disturb another's.
thread_local DWORD t_dwLastError = 0;

BOOL Fail(DWORD error)
{
    t_dwLastError = error;
    return FALSE;
}

} // namespace

extern "C" {

BOOL WINAPI ChooseColorA(LPCHOOSECOLORA choose)
{
    // A cancelled chooser also returns FALSE; clearing the code first lets the caller tell that
    // from a failed request.
    t_dwLastError = 0;
    if (!choose || choose->lStructSize != sizeof(CHOOSECOLORA))
        return Fail(CDERR_STRUCTSIZE);
    if (!choose->lpCustColors)
        return Fail(CDERR_INITIALIZATION);
    if (choose->Flags & (CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE))
        return Fail(CDERR_NOTEMPLATE);
    if ((choose->Flags & CC_ENABLEHOOK) && !choose->lpfnHook)
        return Fail(CDERR_NOHOOK);
    if (choose->hwndOwner && !IsWindow(choose->hwndOwner))
        return Fail(CDERR_DIALOGFAILURE);
    // The chooser keeps a reference to the caller's record, so the record must outlive Run.
    platform::comdlg::CColorChooser chooser(*choose);
    const BOOL chosen = chooser.Run();
    return chosen;
}

DWORD WINAPI CommDlgExtendedError()
{
    return t_dwLastError;
}

} // extern "C"
