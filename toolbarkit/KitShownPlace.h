// KitAskShownPlace: a window that has just been shown asks once more for the
// place it stands at, so that the system holds the place the display gives it.
#pragma once

#include <windows.h>

// A window manager takes a window that appears into a frame of its own, which
// stands at the screen's corner until the window has been placed. Wine reads
// the place of a window from the display when it takes the display's word
// that the window moved: a word that it reads late, while the window still
// sits in that frame, tells it the corner. The window stays where it stood on
// the screen, but the system holds the corner, and the next time the window
// is shown it goes there (a floating pane over the menu bar's titles). Asked
// for its place once more after it was shown, the window manager answers with
// the place it gave the window, and that answer comes after any such word.
inline void KitAskShownPlace(HWND hWnd)
{
    RECT rect;
    if (::IsWindowVisible(hWnd) && ::GetWindowRect(hWnd, &rect))
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
