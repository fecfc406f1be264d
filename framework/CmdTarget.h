// CCmdTarget: the base of every class that can receive commands (windows,
// documents, the application and the diagram's components). A command
// reaches a target through OnCmdMsg, which looks it up in the target's
// message map and its bases'; classes that pass commands on to others
// (frames to their views, views to their documents) override OnCmdMsg.
#pragma once

#include "framework/MsgMap.h"
#include "framework/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Looks the command up: nCode is CN_COMMAND, a control's notification
    // code, CN_UPDATE_COMMAND_UI (pExtra is the CCmdUI), or
    // MAKELONG(code, WM_NOTIFY) (pExtra is an AFX_NOTIFY). With pHandlerInfo
    // the handler is only found, not called. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The entry of the message map chain that handles the window message,
    // or null. The registered messages' entries match their registered id.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

protected:
    // OnCmdMsg's lookup and call over the given map chain: a target with a
    // second command table dispatches it the same way.
    BOOL DispatchCmdMsg(const AFX_MSGMAP* pMap, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The command entry for nMessage/nCode/nID in the map chain, or null.
const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);
