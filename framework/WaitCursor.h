// CWaitCursor: the hourglass for as long as the object lives. Nested waits
// share one hourglass; the cursor from before the outermost wait comes back
// when it ends.
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the hourglass again after something (a message box) changed the cursor.
    void Restore();

    static int GetWaitCount();
};
