// Activation in place of an embedded object: the container's side. The
// object's window becomes a child of the view the item is active in, placed
// over the item's rectangle; the frame around the view lends the object its
// menu line (the shared menu holds the container's File and Window popups
// around the object's own) and its border.
#include "framework/OleClientItem.h"

#include <algorithm>
#include <vector>

#include "framework/ComGuard.h"
#include "framework/DocTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/OleDocument.h"
#include "framework/View.h"

namespace {

// The items active in place now, of every document.
std::vector<COleClientItem*>& InPlaceActiveItems()
{
    static std::vector<COleClientItem*> items;
    return items;
}

// The text of a menu's popup at the position.
bool PopupText(HMENU hMenu, int nPos, char* pszText, int nChars)
{
    return ::GetMenuStringA(hMenu, static_cast<UINT>(nPos), pszText, nChars, MF_BYPOSITION) > 0;
}

// Appends the popup of the source menu at the position to the shared menu;
// the popup stays the container's (RemoveMenus takes it out again).
bool LendPopup(HMENU hSource, int nPos, HMENU hShared)
{
    HMENU hPopup = ::GetSubMenu(hSource, nPos);
    char szText[128] = {};
    if (hPopup == nullptr || !PopupText(hSource, nPos, szText, sizeof(szText)))
        return false;
    return ::AppendMenuA(hShared, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(hPopup), szText) != FALSE;
}

// Whether the popup is one of the menu's popups or lies within one.
bool MenuHolds(HMENU hMenu, HMENU hPopup, int nDepth = 0)
{
    if (hMenu == hPopup)
        return true;
    if (nDepth > 8)
        return false;
    for (int i = 0; i < ::GetMenuItemCount(hMenu); i++)
        if (HMENU hSub = ::GetSubMenu(hMenu, i))
            if (MenuHolds(hSub, hPopup, nDepth + 1))
                return true;
    return false;
}

CView* ViewOfWindow(HWND hWnd)
{
    return hWnd != nullptr ? dynamic_cast<CView*>(CWnd::FromHandlePermanent(hWnd)) : nullptr;
}

} // namespace

// The frame window (IOleInPlaceFrame) or the document window
// (IOleInPlaceUIWindow) around the view of an item active in place.
class COleInPlaceFrame final : public IOleInPlaceFrame {
public:
    COleInPlaceFrame(COleClientItem* pItem, HWND hWnd, BOOL bFrame) : m_pItem(pItem), m_hWnd(hWnd), m_bFrame(bFrame) {}
    void Detach()
    {
        RestoreMenu();
        m_pItem = nullptr;
        if (m_pActive != nullptr) {
            m_pActive->Release();
            m_pActive = nullptr;
        }
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riidAt, void** ppv) override
    {
        const IID riid = AfxCopyIid(&riidAt);
        if (ppv == nullptr)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) ||
            IsEqualIID(riid, IID_IOleInPlaceUIWindow) || (m_bFrame && IsEqualIID(riid, IID_IOleInPlaceFrame))) {
            *ppv = static_cast<IOleInPlaceFrame*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG n = ::InterlockedDecrement(&m_nRefs);
        if (n == 0)
            delete this;
        return static_cast<ULONG>(n);
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override
    {
        if (phwnd == nullptr)
            return E_POINTER;
        *phwnd = m_hWnd;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceUIWindow: the object's tools may take the whole client
    // area; the container keeps no space of its own for them.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT lprectBorder) override
    {
        if (lprectBorder == nullptr)
            return E_POINTER;
        return ::GetClientRect(m_hWnd, lprectBorder) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR) override
    {
        if (pActiveObject != nullptr)
            pActiveObject->AddRef();
        if (m_pActive != nullptr)
            m_pActive->Release();
        m_pActive = pActiveObject;
        return S_OK;
    }

    // IOleInPlaceFrame: the container's groups of the shared menu are its
    // File popup (the first) and its "&Window" popup.
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override
    {
        if (hmenuShared == nullptr || lpMenuWidths == nullptr)
            return E_INVALIDARG;
        lpMenuWidths->width[0] = lpMenuWidths->width[2] = lpMenuWidths->width[4] = 0;
        HMENU hSource = m_pItem != nullptr ? m_pItem->OnGetContainerMenu(m_hWnd) : nullptr;
        if (hSource == nullptr)
            return S_OK;
        const int nCount = ::GetMenuItemCount(hSource);
        if (nCount > 0 && LendPopup(hSource, 0, hmenuShared))
            lpMenuWidths->width[0] = 1;
        for (int i = 1; i < nCount; i++) {
            char szText[128] = {};
            if (PopupText(hSource, i, szText, sizeof(szText)) && lstrcmpA(szText, "&Window") == 0) {
                if (LendPopup(hSource, i, hmenuShared))
                    lpMenuWidths->width[4] = 1;
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override
    {
        if (hmenuShared == nullptr) {
            RestoreMenu();
            return S_OK;
        }
        if (!m_bMenuSet) {
            m_hMenuBefore = ::GetMenu(m_hWnd);
            m_bMenuSet = TRUE;
        }
        m_hMenuShared = hmenuShared;
        ::SetMenu(m_hWnd, hmenuShared);
        ::DrawMenuBar(m_hWnd);
        // The system's hook sends the commands of the object's popups to
        // the object's window.
        return ::OleSetMenuDescriptor(holemenu, m_hWnd, hwndActiveObject, this, m_pActive);
    }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU hmenuShared) override
    {
        if (hmenuShared == nullptr)
            return E_INVALIDARG;
        HMENU hSource = m_pItem != nullptr ? m_pItem->OnGetContainerMenu(m_hWnd) : nullptr;
        if (hSource == nullptr)
            return S_OK;
        // Only the container's own popups are taken out: the object destroys
        // the rest with the shared menu.
        for (int i = ::GetMenuItemCount(hmenuShared) - 1; i >= 0; i--) {
            HMENU hPopup = ::GetSubMenu(hmenuShared, i);
            for (int j = ::GetMenuItemCount(hSource) - 1; hPopup != nullptr && j >= 0; j--)
                if (::GetSubMenu(hSource, j) == hPopup) {
                    ::RemoveMenu(hmenuShared, static_cast<UINT>(i), MF_BYPOSITION);
                    break;
                }
        }
        return S_OK;
    }
    // Whether the popup is one of the object's in the shared menu this frame
    // shows now.
    BOOL IsObjectPopup(HWND hWnd, HMENU hPopup) const
    {
        if (!m_bMenuSet || hWnd != m_hWnd || hPopup == nullptr || m_hMenuShared == nullptr ||
            ::GetMenu(m_hWnd) != m_hMenuShared || !MenuHolds(m_hMenuShared, hPopup))
            return FALSE;
        // The container's own popups (and what they hold) stay the frame's.
        HMENU hSource = m_pItem != nullptr ? m_pItem->OnGetContainerMenu(m_hWnd) : nullptr;
        return hSource == nullptr || !MenuHolds(hSource, hPopup);
    }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~COleInPlaceFrame() { Detach(); }
    void RestoreMenu()
    {
        if (!m_bMenuSet)
            return;
        m_bMenuSet = FALSE;
        m_hMenuShared = nullptr;
        ::OleSetMenuDescriptor(nullptr, m_hWnd, nullptr, nullptr, nullptr);
        if (::IsWindow(m_hWnd)) {
            ::SetMenu(m_hWnd, m_hMenuBefore);
            ::DrawMenuBar(m_hWnd);
        }
    }

    COleClientItem* m_pItem;
    HWND m_hWnd;
    BOOL m_bFrame;
    LONG m_nRefs = 1;
    IOleInPlaceActiveObject* m_pActive = nullptr;
    HMENU m_hMenuBefore = nullptr;
    HMENU m_hMenuShared = nullptr;
    BOOL m_bMenuSet = FALSE;
};

COleClientItem* COleClientItem::GetInPlaceActiveItem(HWND hWndView)
{
    for (COleClientItem* pItem : InPlaceActiveItems())
        if (hWndView != nullptr && pItem->SiteWindow() == hWndView)
            return pItem;
    return nullptr;
}

BOOL COleClientItem::IsObjectPopup(HWND hWndFrame, HMENU hPopup)
{
    for (COleClientItem* pItem : InPlaceActiveItems())
        for (COleInPlaceFrame* pFrame : {pItem->m_pInPlaceFrame, pItem->m_pInPlaceDoc})
            if (pFrame != nullptr && pFrame->IsObjectPopup(hWndFrame, hPopup))
                return TRUE;
    return FALSE;
}

HWND COleClientItem::SiteWindow() const
{
    if (m_pView != nullptr && m_pView->m_hWnd != nullptr)
        return m_pView->m_hWnd;
    return m_hWndVerbParent;
}

HWND COleClientItem::GetInPlaceWindow() const
{
    HWND hWnd = nullptr;
    if (m_lpInPlaceObject == nullptr || FAILED(m_lpInPlaceObject->GetWindow(&hWnd)))
        return nullptr;
    return hWnd;
}

BOOL COleClientItem::CanActivate()
{
    // A view that went (its window destroyed) is forgotten.
    if (m_pView != nullptr && (m_pView->m_hWnd == nullptr || ViewOfWindow(m_pView->m_hWnd) != m_pView))
        m_pView = nullptr;
    if (m_pView == nullptr) {
        for (HWND h = ::GetFocus(); h != nullptr && m_pView == nullptr; h = ::GetParent(h)) {
            CView* pView = ViewOfWindow(h);
            if (pView != nullptr && pView->GetDocument() == m_pDocument)
                m_pView = pView;
        }
    }
    if (m_pView == nullptr)
        m_pView = ViewOfWindow(m_hWndVerbParent);
    if (m_pView == nullptr && m_pDocument != nullptr) {
        POSITION pos = m_pDocument->GetFirstViewPosition();
        m_pView = pos != nullptr ? m_pDocument->GetNextView(pos) : nullptr;
    }
    return m_pView != nullptr && m_pView->m_hWnd != nullptr;
}

HRESULT COleClientItem::SiteGetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                             LPRECT lprcPosRect, LPRECT lprcClipRect,
                                             LPOLEINPLACEFRAMEINFO lpFrameInfo)
{
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr ||
        lpFrameInfo == nullptr)
        return E_POINTER;
    *ppFrame = nullptr;
    *ppDoc = nullptr;
    const HWND hWndView = SiteWindow();
    if (hWndView == nullptr)
        return E_FAIL;
    // The frame is the top-level window around the view; an MDI child
    // frame between them is the document window.
    HWND hWndFrame = ::GetAncestor(hWndView, GA_ROOT);
    HWND hWndDoc = nullptr;
    for (HWND h = ::GetParent(hWndView); h != nullptr && h != hWndFrame; h = ::GetParent(h))
        if (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_MDICHILD) {
            hWndDoc = h;
            break;
        }
    if (m_pInPlaceFrame == nullptr)
        m_pInPlaceFrame = new COleInPlaceFrame(this, hWndFrame, TRUE);
    if (m_pInPlaceDoc == nullptr && hWndDoc != nullptr)
        m_pInPlaceDoc = new COleInPlaceFrame(this, hWndDoc, FALSE);
    m_pInPlaceFrame->AddRef();
    *ppFrame = m_pInPlaceFrame;
    if (m_pInPlaceDoc != nullptr) {
        m_pInPlaceDoc->AddRef();
        *ppDoc = m_pInPlaceDoc;
    }
    OnGetItemPosition(*lprcPosRect);
    ::GetClientRect(hWndView, lprcClipRect);
    lpFrameInfo->fMDIApp = hWndDoc != nullptr;
    lpFrameInfo->hwndFrame = hWndFrame;
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
    return S_OK;
}

void COleClientItem::SiteActivated()
{
    if (m_lpInPlaceObject == nullptr && m_lpObject != nullptr)
        m_lpObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_lpInPlaceObject));
    // OnActivate may close another item active in the same view first.
    OnActivate();
    auto& items = InPlaceActiveItems();
    if (std::find(items.begin(), items.end(), this) == items.end())
        items.push_back(this);
}

void COleClientItem::SiteDeactivated()
{
    if (!IsInPlaceActive() && m_lpInPlaceObject == nullptr)
        return;
    OnDeactivate();
    ReleaseInPlace();
}

void COleClientItem::ReleaseInPlace()
{
    auto& items = InPlaceActiveItems();
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    if (m_lpInPlaceObject != nullptr) {
        m_lpInPlaceObject->Release();
        m_lpInPlaceObject = nullptr;
    }
    for (COleInPlaceFrame** ppFrame : {&m_pInPlaceFrame, &m_pInPlaceDoc})
        if (*ppFrame != nullptr) {
            (*ppFrame)->Detach();
            (*ppFrame)->Release();
            *ppFrame = nullptr;
        }
}

void COleClientItem::Deactivate()
{
    if (m_lpInPlaceObject != nullptr)
        m_lpInPlaceObject->InPlaceDeactivate();
    // An object that did not report its deactivation is taken as deactivated.
    if (IsInPlaceActive() || m_lpInPlaceObject != nullptr)
        SiteDeactivated();
}

BOOL COleClientItem::SetItemRects(LPCRECT lpPosRect, LPCRECT lpClipRect)
{
    if (m_lpInPlaceObject == nullptr)
        return FALSE;
    RECT rcPos, rcClip = {0, 0, 0, 0};
    if (lpPosRect != nullptr)
        rcPos = *lpPosRect;
    else
        OnGetItemPosition(rcPos);
    if (lpClipRect != nullptr)
        rcClip = *lpClipRect;
    else if (HWND hWndView = SiteWindow())
        ::GetClientRect(hWndView, &rcClip);
    return SUCCEEDED(m_lpInPlaceObject->SetObjectRects(&rcPos, &rcClip));
}

void COleClientItem::OnGetItemPosition(RECT& rPosition) { ::SetRectEmpty(&rPosition); }

BOOL COleClientItem::OnChangeItemPosition(LPCRECT lpPosRect) { return SetItemRects(lpPosRect); }

void COleClientItem::OnActivate() { SetItemState(activeState); }

void COleClientItem::OnActivateUI() { SetItemState(activeUIState); }

void COleClientItem::OnDeactivateUI(BOOL)
{
    // An object that left its menus in the frame's menu line loses them.
    if (m_pInPlaceFrame != nullptr)
        m_pInPlaceFrame->SetMenu(nullptr, nullptr, nullptr);
    SetItemState(activeState);
}

void COleClientItem::OnDeactivate() { SetItemState(loadedState); }

HMENU COleClientItem::OnGetContainerMenu(HWND hWndFrame)
{
    // The document's kind may have a menu of its own for the time.
    if (m_pDocument != nullptr && m_pDocument->GetDocTemplate() != nullptr &&
        m_pDocument->GetDocTemplate()->m_hMenuInPlace != nullptr)
        return m_pDocument->GetDocTemplate()->m_hMenuInPlace;
    // An MDI frame shows the menu of its active document's kind.
    if (auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(hWndFrame)))
        if (CMDIChildWnd* pChild = pMDIFrame->MDIGetActive())
            if (pChild->m_hMenuShared != nullptr)
                return pChild->m_hMenuShared;
    auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWndFrame));
    if (pFrame != nullptr && pFrame->m_hMenuDefault != nullptr)
        return pFrame->m_hMenuDefault;
    return ::GetMenu(hWndFrame);
}
