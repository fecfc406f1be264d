// The seam for modal windows a test cannot click. Every modal dialog and
// property sheet of the program runs through AfxRunModalWindow; when a test has
// installed a hook, the loop hands it the initialised, visible window first,
// so that the test can read and set controls and end it (EndDialog, or a
// click on OK sent as WM_COMMAND). With no hook the window runs for real.
// Message boxes and the file dialogs have hooks of their own.
#pragma once

#include <windows.h>
#include <functional>

class CWnd;

// Receives the modal window's object: a CDialog or a CPropertySheet.
using AfxModalHook = std::function<void(CWnd* pModal)>;

// Installs the hook (an empty one lets modal windows run for real again) and
// answers the hook it replaces.
AfxModalHook AfxSetModalHook(AfxModalHook hook);
// Whether a test has installed a hook: dialogs the system runs itself (and
// no hook can reach) are then replaced by ones of the program's own.
BOOL AfxHasModalHook();

// Runs a modal window that its caller has just made (owned by hWndOwner,
// which may be null) to its end: disables the owner, shows the window, calls
// the hook once, then pumps messages until bContinue answers FALSE; then
// enables the owner again, hides the window and destroys it. Nothing runs
// when bContinue answers FALSE from the start (a dialog that ended itself
// while it was initialised). While the queue is empty the owner gets
// WM_ENTERIDLE and the window WM_KICKIDLE (lParam counting the idle turns; an
// answer of 0 ends them until the next message). Messages for the window and
// its children go through their PreTranslateMessage first. FALSE when
// WM_QUIT arrived: the quit message is posted again for the outer loop.
BOOL AfxRunModalWindow(CWnd* pWnd, HWND hWndOwner, const std::function<BOOL()>& bContinue);

// The owner of a modal window whose caller named pParent (may be null): the
// top-level window above it, else the main window, else none. When that
// window is disabled, the enabled window of the program above it (the sheet
// or dialog that disabled it) owns the new window instead.
HWND AfxGetModalOwner(CWnd* pParent);
// The enabled window owned, directly or through others, by a disabled hWnd
// that the user works in (hWnd itself when it is enabled or owns none).
HWND AfxGetEnabledPopup(HWND hWnd);

// Runs one of the system's own modal dialogs (run calls it) and answers its
// result. Such a dialog opens where the system puts it: the first window it
// activates that hWndOwner owns is centred over hWndOwner instead.
UINT AfxRunSystemDialog(HWND hWndOwner, const std::function<UINT()>& run);

// Installs a hook for as long as the object lives, then puts back the one
// it replaced.
class CModalHookScope {
public:
    explicit CModalHookScope(AfxModalHook hook) : m_previous(AfxSetModalHook(std::move(hook))) {}
    ~CModalHookScope() { AfxSetModalHook(std::move(m_previous)); }
    CModalHookScope(const CModalHookScope&) = delete;
    CModalHookScope& operator=(const CModalHookScope&) = delete;

private:
    AfxModalHook m_previous;
};
