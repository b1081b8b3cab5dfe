// CCmdTarget: an object with a message map that commands can be routed to.
#pragma once

#include <mfc/AfxMessageMap.h>
#include <mfc/CObject.h>

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command or notification to this object's map. nCode holds
    // the notification code in its low word and the message in its high
    // word (0 for WM_COMMAND, WM_NOTIFY, or a reflected message); pExtra is
    // the call's AFX_NOTIFY for notifications. TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

    // The first entry of the map chain for the message, code and id, or
    // NULL. Window messages have code and id 0.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
