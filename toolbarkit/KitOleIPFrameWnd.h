// CKitOleIPFrameWnd: the base of the frame in which the program edits an
// embedded diagram in place inside another program's window. It docks bars
// like the other kit frames; OnCreateControlBars puts the in-place toolbar
// into the container's frame.
#pragma once

#include "framework/FrameWnd.h"
#include "toolbarkit/KitDockHost.h"

class CKitOleIPFrameWnd : public CKitDockHost<CFrameWnd> {
    DECLARE_DYNCREATE(CKitOleIPFrameWnd)
public:
    CKitOleIPFrameWnd();
    ~CKitOleIPFrameWnd() override;

    // Creates the in-place bars in the container's frame (pWndFrame) and
    // document window (pWndDoc, may be null); FALSE fails the activation.
    virtual BOOL OnCreateControlBars(CFrameWnd* pWndFrame, CFrameWnd* pWndDoc);

    DECLARE_MESSAGE_MAP()
};
