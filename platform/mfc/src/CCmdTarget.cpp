#include <afxwin.h>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

const AFX_MSGMAP_ENTRY kNoEntries[] = {{0, 0, 0, 0, 0, NULL}};
const AFX_MSGMAP kRootMap = {NULL, &kNoEntries[0]};

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    return &kRootMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const
{
    // Codes and ids are 16 bits wide in the entries (notification codes are
    // negative numbers), so compare them that way.
    const WORD wCode = static_cast<WORD>(nCode);
    const WORD wID = static_cast<WORD>(nID);
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn; ++pEntry) {
            if (pEntry->nMessage == nMessage && pEntry->nCode == wCode && wID >= pEntry->nID && wID <= pEntry->nLastID)
                return pEntry;
        }
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void*)
{
    UINT nMessage = HIWORD(static_cast<DWORD>(nCode));
    const UINT nNotifyCode = LOWORD(static_cast<DWORD>(nCode));
    if (nMessage == 0)
        nMessage = WM_COMMAND;
    // The first matching entry decides: an _EX handler that declines makes
    // the whole routing report "not handled".
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(nMessage, nNotifyCode, nID);
    if (!pEntry)
        return FALSE;
    AFX_MSG_CALL call{nMessage, 0, 0, nID, pExtra, 0};
    return pEntry->pfn(this, call);
}
