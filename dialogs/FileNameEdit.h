// CFileNameEdit: the file dialog's name edit, taken over once the system
// dialog is up. A place button types the place's folder into it and presses
// Enter; the key-up that follows empties it again, so the user finds an
// empty name in the new folder.
#pragma once

#include "framework/Edit.h"

class CFileNameEdit : public CEdit {
public:
    // Set by a place navigation; the next key-up in any such edit clears it.
    static BOOL s_bClearOnKeyUp;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
