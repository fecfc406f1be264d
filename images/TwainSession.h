// CTwainSession: pictures from a scanner or camera through the TWAIN source
// manager, in native transfer mode. It loads the source manager when it is
// opened on a window, lets the user choose a source, enables the source with
// its own user interface, and runs the transfers when the source says that
// images are ready; each picture (a global handle holding a packed DIB)
// goes to OnImageReceived and is freed afterwards. The owner passes every
// message of its window to ProcessMessage while the source is enabled.
#pragma once

#include <windows.h>

#include "images/TwainTypes.h"

class CTwainSession {
public:
    explicit CTwainSession(HWND hParent = nullptr);
    CTwainSession(const CTwainSession&) = delete;
    CTwainSession& operator=(const CTwainSession&) = delete;
    virtual ~CTwainSession();

    // Loads the source manager and opens it with the window. TRUE once the
    // library is loaded, whether or not the manager opened.
    BOOL Open(HWND hParent);
    void Close();

    virtual void InitIdentity();
    // The source manager's selection; TRUE when a source is chosen.
    virtual BOOL SelectSource();
    // The given source (or the chosen one, or the default) opened.
    virtual BOOL OpenSource(const TW_IDENTITY* pSource = nullptr);
    // What to do with the next image: 0 transfer, 1 skip, 2 cancel the rest.
    virtual int OnImageInfo(const TW_IMAGEINFO& info);
    virtual BOOL DisableSource();
    // Whether to close the source when it asks to be closed.
    virtual BOOL OnCloseRequest();
    // A transferred picture; the session frees the handle afterwards.
    virtual void OnImageReceived(HGLOBAL hDib, const TW_IMAGEINFO& info) = 0;

    // Opens the source when needed, asks for nCount transfers and enables
    // the source with its user interface.
    BOOL Acquire(int nCount);
    // The message given to the enabled source: TRUE when it was the
    // source's and must not be handled further.
    BOOL ProcessMessage(const MSG& msg);

    BOOL IsLoaded() const { return m_hDsm != nullptr; }
    BOOL IsManagerOpen() const { return m_bDsmOpen; }
    BOOL IsSourceChosen() const { return m_bSourceChosen; }
    BOOL IsSourceOpen() const { return m_bSourceOpen; }
    BOOL IsSourceEnabled() const { return m_bSourceEnabled; }
    TW_INT16 GetTransferCount() const { return m_nTransferCount; }
    TW_UINT16 GetLastResult() const { return m_nLastResult; }
    const TW_STATUS& GetStatus() const { return m_status; }
    const TW_IDENTITY& GetAppIdentity() const { return m_appIdentity; }
    const TW_IDENTITY& GetSourceIdentity() const { return m_sourceIdentity; }

protected:
    // The source manager's library: "TWAIN_32.DLL" unless a test names its
    // own. Takes effect at the next Open.
    void SetManagerLibrary(LPCSTR pszName) { m_pszManagerLibrary = pszName; }

    // One call of the source manager; TRUE on TWRC_SUCCESS. A failure keeps
    // its condition code in m_status.
    BOOL CallManager(TW_IDENTITY* pDest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF pData);
    TW_UINT16 CallSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF pData);
    BOOL GetDefaultSource();
    BOOL NegotiateTransferCount(TW_INT16 nCount);
    BOOL EnableSource();
    void CloseSource();
    void CloseManager();
    void HandleSourceMessage(TW_UINT16 msg);
    void TransferImages();
    // One native transfer; FALSE when the loop must end.
    BOOL TransferOne(const TW_IMAGEINFO& info, TW_PENDINGXFERS& pending);

    HMODULE m_hDsm = nullptr;
    DSMENTRYPROC m_pDsmEntry = nullptr;
    TW_IDENTITY m_appIdentity;
    TW_IDENTITY m_sourceIdentity;
    TW_STATUS m_status;
    TW_UINT16 m_nLastResult = TWRC_SUCCESS;
    HWND m_hParent = nullptr;
    BOOL m_bSourceChosen = FALSE;
    BOOL m_bDsmOpen = FALSE;
    BOOL m_bSourceOpen = FALSE;
    BOOL m_bSourceEnabled = FALSE;
    TW_INT16 m_nTransferCount = -1;
    LPCSTR m_pszManagerLibrary = "TWAIN_32.DLL";
};
