// CTwainSession: the scanner acquisition the controller embeds. Scanning is
// not available yet: the session is always idle, so it never takes a
// message of the view.
#pragma once

#include <windows.h>

class CTwainSession {
public:
    // Whether a scan has been started and its image is awaited.
    BOOL IsWaiting() const { return FALSE; }
    // Takes the message when it belongs to the running scan.
    BOOL FilterMessage(UINT, WPARAM, LPARAM) { return FALSE; }
};
