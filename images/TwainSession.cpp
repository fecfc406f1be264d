/*
 * Runs the TWAIN conversation in steps that build on each other: library loaded, manager open,
 * source open, source enabled. Each step is remembered in a member, and closing undoes them in
 * reverse order. Acquire opens the source when needed, agrees on an image count and enables the
 * source; after that the work is driven by the window's messages, which ProcessMessage passes to
 * the source and whose answers lead through HandleSourceMessage to TransferImages or CloseSource.
 * CallManager leaves the result of each call in m_nLastResult for the methods that need more than
 * success or failure.
 */
#include "images/TwainSession.h"

#include <cstring>

namespace {

void CopyTwainString(TW_STR32& target, const char* pszText)
{
    std::memset(target, 0, sizeof target);
    // A TW_STR32 has 34 bytes, so at most 32 characters are copied. strncpy writes no terminator
    // after a text that fills its limit; the cleared bytes behind it provide one.
    std::strncpy(target, pszText, sizeof target - 2);
}

// A moveable block holding one one-value container; null when out of memory.
HGLOBAL MakeOneValue(TW_UINT16 itemType, TW_UINT32 item)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(TW_ONEVALUE));
    if (!h)
        return nullptr;
    if (auto* p = static_cast<TW_ONEVALUE*>(::GlobalLock(h))) {
        p->ItemType = itemType;
        p->Item = item;
        ::GlobalUnlock(h);
        return h;
    }
    ::GlobalFree(h);
    return nullptr;
}

// The item of a container a source filled in: only a one-value container of
// the size it must have is read.
BOOL ReadOneValue(TW_CAPABILITY& cap, TW_UINT32& item)
{
    if (cap.ConType != TWON_ONEVALUE || !cap.hContainer || ::GlobalSize(cap.hContainer) < sizeof(TW_ONEVALUE))
        return FALSE;
    const auto* p = static_cast<const TW_ONEVALUE*>(::GlobalLock(cap.hContainer));
    if (!p)
        return FALSE;
    // The item comes back as its raw 32 bits with ItemType unread; the caller narrows it.
    item = p->Item;
    ::GlobalUnlock(cap.hContainer);
    return TRUE;
}

void FreeContainer(TW_CAPABILITY& cap)
{
    if (cap.hContainer)
        ::GlobalFree(cap.hContainer);
    // With the handle cleared, a second call for the same capability does nothing.
    cap.hContainer = nullptr;
}

// The most images one transfer loop takes when no count was agreed: a
// source that always claims more pending images cannot keep the program in
// the loop for ever.
const int kMaxLoopImages = 0x7FFF;

} // namespace

CTwainSession::CTwainSession(HWND hParent)
{
    std::memset(&m_appIdentity, 0, sizeof m_appIdentity);
    std::memset(&m_sourceIdentity, 0, sizeof m_sourceIdentity);
    std::memset(&m_status, 0, sizeof m_status);
    // During construction the virtual InitIdentity called by Open is this class's own. A derived
    // class with its own identity must call Open after construction instead.
    if (hParent)
        Open(hParent);
}

CTwainSession::~CTwainSession() { Close(); }

BOOL CTwainSession::Open(HWND hParent)
{
    // A loaded session answers TRUE at once: the window passed in is ignored, and a manager that
    // did not open is not tried again until Close has run.
    if (m_hDsm)
        return TRUE;
    std::memset(&m_appIdentity, 0, sizeof m_appIdentity);
    if (!hParent || !::IsWindow(hParent))
        return FALSE;
    m_hParent = hParent;
    m_hDsm = ::LoadLibraryA(m_pszManagerLibrary);
    if (!m_hDsm)
        return FALSE;
    m_pDsmEntry = reinterpret_cast<DSMENTRYPROC>(
        reinterpret_cast<void (*)()>(::GetProcAddress(m_hDsm, MAKEINTRESOURCEA(1))));
    // A library without the entry point is unloaded again, so a set m_hDsm also means a usable
    // m_pDsmEntry.
    if (!m_pDsmEntry) {
        ::FreeLibrary(m_hDsm);
        m_hDsm = nullptr;
        return FALSE;
    }
    // The identity must be complete before the first call, because CallManager passes it as the
    // origin. On opening, the manager writes the Id it assigns into it.
    InitIdentity();
    HWND hWnd = m_hParent;
    m_bDsmOpen = CallManager(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &hWnd);
    return TRUE;
}

void CTwainSession::Close()
{
    if (!m_hDsm)
        return;
    // The closing calls run code inside the library, so they must come before it is unloaded.
    CloseManager();
    ::FreeLibrary(m_hDsm);
    m_hDsm = nullptr;
    // From here CallManager fails without a call, and ProcessMessage answers FALSE.
    m_pDsmEntry = nullptr;
}

void CTwainSession::InitIdentity()
{
    m_appIdentity.Id = 0;
    m_appIdentity.Version.MajorNum = 3;
    m_appIdentity.Version.MinorNum = 5;
    m_appIdentity.Version.Language = 13;
    m_appIdentity.Version.Country = 1;
    CopyTwainString(m_appIdentity.Version.Info, "3.5");
    m_appIdentity.ProtocolMajor = 1;
    m_appIdentity.ProtocolMinor = 8;
    m_appIdentity.SupportedGroups = DG_CONTROL_AND_IMAGE;
    CopyTwainString(m_appIdentity.Manufacturer, "Brenmoor Systems");
    CopyTwainString(m_appIdentity.ProductFamily, "Generic");
    CopyTwainString(m_appIdentity.ProductName, "Twain Test");
}

BOOL CTwainSession::CallManager(TW_IDENTITY* pDest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF pData)
{
    if (!m_pDsmEntry) {
        m_nLastResult = TWRC_FAILURE;
        return FALSE;
    }
    m_nLastResult = m_pDsmEntry(&m_appIdentity, pDest, dg, dat, msg, pData);
    // Results such as TWRC_CHECKSTATUS and TWRC_XFERDONE also come through here, although they are
    // no failures. The status is asked for directly, not through CallManager, so m_nLastResult
    // keeps the result of the real call and a failing status query cannot recurse.
    if (m_nLastResult != TWRC_SUCCESS) {
        std::memset(&m_status, 0, sizeof m_status);
        m_pDsmEntry(&m_appIdentity, pDest, DG_CONTROL, DAT_STATUS, MSG_GET, &m_status);
    }
    return m_nLastResult == TWRC_SUCCESS;
}

TW_UINT16 CTwainSession::CallSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF pData)
{
    CallManager(&m_sourceIdentity, dg, dat, msg, pData);
    // The exact code is returned because callers must tell TWRC_XFERDONE, TWRC_CANCEL and
    // TWRC_CHECKSTATUS apart, which CallManager all reports as FALSE.
    return m_nLastResult;
}

BOOL CTwainSession::GetDefaultSource()
{
    m_bSourceChosen = CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_sourceIdentity);
    return m_bSourceChosen;
}

BOOL CTwainSession::SelectSource()
{
    std::memset(&m_sourceIdentity, 0, sizeof m_sourceIdentity);
    if (!m_bSourceChosen)
        GetDefaultSource();
    // The default fills the selection in beforehand: a selection the user
    // cancelled leaves the default source chosen, when there is one.
    if (CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_sourceIdentity))
        m_bSourceChosen = TRUE;
    return m_bSourceChosen;
}

BOOL CTwainSession::OpenSource(const TW_IDENTITY* pSource)
{
    if (pSource)
        m_sourceIdentity = *pSource;
    if (m_bDsmOpen && !m_bSourceOpen) {
        if (!m_bSourceChosen)
            GetDefaultSource();
        // The manager is addressed here, with the source's identity as the data; once the source
        // is open, CallSource passes the same identity as the destination.
        m_bSourceOpen = CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_sourceIdentity);
    }
    return m_bSourceOpen;
}

BOOL CTwainSession::Acquire(int nCount)
{
    if (!m_bSourceOpen && !OpenSource(nullptr))
        return FALSE;
    // The protocol's count is a signed 16-bit number in which -1 means any number of images.
    // nCount must fit it: 40000 would turn into -25536.
    if (!NegotiateTransferCount(static_cast<TW_INT16>(nCount)))
        return FALSE;
    return EnableSource();
}

BOOL CTwainSession::NegotiateTransferCount(TW_INT16 nCount)
{
    // The cast to TW_UINT16 keeps the sign out of the upper half of the item: -1 is stored as
    // 0x0000FFFF.
    TW_CAPABILITY cap = {CAP_XFERCOUNT, TWON_ONEVALUE, MakeOneValue(TWTY_INT16, static_cast<TW_UINT16>(nCount))};
    if (!cap.hContainer)
        return FALSE;
    const BOOL bSet = CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &cap) == TWRC_SUCCESS;
    const TW_UINT16 result = m_nLastResult;
    // The container stays the session's to free, whether or not the source accepted the value.
    FreeContainer(cap);
    if (bSet) {
        m_nTransferCount = nCount;
        return TRUE;
    }
    if (result != TWRC_CHECKSTATUS)
        return FALSE;
    // The source wants its own count: take its current value back as it
    // gives it.
    TW_CAPABILITY current = {CAP_XFERCOUNT, TWON_DONTCARE16, nullptr};
    TW_UINT32 item = 0;
    const BOOL bGot = CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &current) == TWRC_SUCCESS &&
                      ReadOneValue(current, item);
    FreeContainer(current);
    if (!bGot)
        return FALSE;
    // If 5 images were asked for and the source holds 1, that 1 is set again and becomes
    // m_nTransferCount, so TransferImages takes one image at most.
    TW_CAPABILITY back = {CAP_XFERCOUNT, TWON_ONEVALUE, MakeOneValue(TWTY_UINT16, item)};
    if (!back.hContainer)
        return FALSE;
    const BOOL bBack = CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &back) == TWRC_SUCCESS;
    FreeContainer(back);
    if (bBack)
        m_nTransferCount = static_cast<TW_INT16>(item);
    return bBack;
}

BOOL CTwainSession::EnableSource()
{
    if (!m_bSourceOpen)
        return FALSE;
    if (m_bSourceEnabled)
        return TRUE;
    // The source shows its interface without being modal, so the owner's message loop has to keep
    // running and feeding ProcessMessage.
    TW_USERINTERFACE ui = {TRUE, FALSE, m_hParent};
    if (CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) == TWRC_SUCCESS)
        m_bSourceEnabled = TRUE;
    return m_bSourceEnabled;
}

BOOL CTwainSession::DisableSource()
{
    if (!m_bSourceEnabled)
        return FALSE;
    TW_USERINTERFACE ui;
    std::memset(&ui, 0, sizeof ui);
    if (CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) == TWRC_SUCCESS)
        m_bSourceEnabled = FALSE;
    return !m_bSourceEnabled;
}

void CTwainSession::CloseSource()
{
    if (!m_bSourceOpen)
        return;
    // The source is disabled before it is closed, as the protocol's order of states demands; the
    // answer is not looked at, because the closing goes ahead either way.
    DisableSource();
    CallManager(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_sourceIdentity);
    m_bSourceOpen = FALSE;
    // A source that would not be disabled is gone with its closing all the
    // same: no message goes to it any more.
    m_bSourceEnabled = FALSE;
}

void CTwainSession::CloseManager()
{
    if (!m_bDsmOpen)
        return;
    // The source must be closed while the manager is still open to pass the call on.
    CloseSource();
    HWND hWnd = m_hParent;
    CallManager(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &hWnd);
    m_bDsmOpen = FALSE;
}

int CTwainSession::OnImageInfo(const TW_IMAGEINFO&) { return 0; }

BOOL CTwainSession::OnCloseRequest() { return TRUE; }

BOOL CTwainSession::ProcessMessage(const MSG& msg)
{
    if (!m_bSourceEnabled || !m_pDsmEntry)
        return FALSE;
    // The event structure takes a non-const pointer, so the source gets a copy of the caller's
    // message.
    MSG copy = msg;
    TW_EVENT event = {&copy, MSG_NULL};
    // Events go straight through: their results are no failures.
    const TW_UINT16 result = m_pDsmEntry(&m_appIdentity, &m_sourceIdentity, DG_CONTROL, DAT_EVENT,
                                         MSG_PROCESSEVENT, &event);
    m_nLastResult = result;
    // A whole transfer loop, with its OnImageReceived calls, can run inside this line, and the
    // source may be closed when it returns.
    HandleSourceMessage(event.TWMessage);
    return result == TWRC_DSEVENT;
}

void CTwainSession::HandleSourceMessage(TW_UINT16 msg)
{
    if (msg == MSG_XFERREADY)
        TransferImages();
    else if (msg == MSG_CLOSEDSREQ && OnCloseRequest())
        CloseSource();
}

void CTwainSession::TransferImages()
{
    TW_PENDINGXFERS pending;
    std::memset(&pending, 0, sizeof pending);
    // An agreed count of 5 allows five rounds; -1 or 0 allows 32767. Skipped images count as
    // rounds too.
    const int nMost = m_nTransferCount > 0 ? m_nTransferCount : kMaxLoopImages;
    for (int nTaken = 0;; ++nTaken) {
        TW_IMAGEINFO info;
        std::memset(&info, 0, sizeof info);
        // A source that cannot describe its image, or that still claims
        // images after all that were agreed, has the rest dropped.
        if (nTaken >= nMost || CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) {
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
            return;
        }
        switch (OnImageInfo(info)) {
        case 0:
            if (!TransferOne(info, pending))
                return;
            break;
        case 1:
            // Ending a transfer that was never started discards the image, moves the source on to
            // the next one and refreshes pending.Count.
            if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS)
                return;
            break;
        default:
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
            return;
        }
        // The count was written by the MSG_ENDXFER of this round. Any value but 0 goes round
        // again, including 0xFFFF, with which a source says that it does not know how many are
        // left.
        if (pending.Count == 0)
            return;
    }
}

BOOL CTwainSession::TransferOne(const TW_IMAGEINFO& info, TW_PENDINGXFERS& pending)
{
    HGLOBAL hDib = nullptr;
    const TW_UINT16 result = CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &hDib);
    if (result == TWRC_XFERDONE) {
        if (hDib) {
            // The handle is valid only during this call; a handler that needs the picture later
            // must copy it.
            OnImageReceived(hDib, info);
            ::GlobalFree(hDib);
        }
    } else if (result != TWRC_CANCEL) {
        // A failed transfer (or one the protocol does not know) leaves
        // nothing: the rest is dropped. A cancelled one is ended as usual.
        CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        return FALSE;
    }
    // Finished and cancelled transfers both have to be ended, or the source would not move on;
    // this call also updates the count that the loop tests.
    return CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) == TWRC_SUCCESS;
}
