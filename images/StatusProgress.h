// The progress bar of the main window's status bar, fed by picture operations
// that take a while. The main window shows a bar in the first pane from the
// first percentage it receives until the end message.
#pragma once

#include <windows.h>

// wParam: a percentage 0..100, or kStatusProgressDone; lParam: 0. Answer: 0.
const UINT WM_STATUS_PROGRESS = WM_USER + 9;
const WPARAM kStatusProgressDone = static_cast<WPARAM>(-1);

// Sends a percentage, or kStatusProgressDone, to the main window; nothing
// happens while there is no main window.
void SendStatusProgress(WPARAM percent);

// Progress by rows: a row's percentage is sent only when it has grown by more
// than ten since the last one sent, so that the status bar is not redrawn for
// every row.
class CRowProgress {
public:
    explicit CRowProgress(LONG rows) : m_rows(rows) {}
    void Row(LONG y);
    void Done() { SendStatusProgress(kStatusProgressDone); }

private:
    LONG m_rows;
    LONG m_lastSent = 0;
};
