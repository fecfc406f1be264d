// COleClientItem: an object of another program embedded in a document.
//
// The item keeps its object in a storage of its own, held in memory, so that
// it lives on between the times its document's file is open. When the
// document is written into a compound file, the item's storage is copied into
// a sub-storage "Embedding <number>" of the document's root storage; an
// archive without a root storage (the clipboard) carries the storage's bytes
// inline. The item talks to its object through the system's OLE calls: it is
// the object's client site and advise sink, and hands what the object tells
// to OnChange.
#pragma once

#include <functional>
#include <vector>
#include <objbase.h>
#include <ole2.h>

#include "framework/Object.h"
#include "framework/String.h"

class CDC;
class COleDataObject;
class COleDocument;
class COleInPlaceFrame;
class CView;

// What an item's OnChange hears.
enum OLE_NOTIFICATION {
    OLE_CHANGED = 0,        // the object's presentation changed
    OLE_SAVED = 1,          // the object was saved
    OLE_CLOSED = 2,         // its server window closed
    OLE_RENAMED = 3,        // the object has a new name
    OLE_CHANGED_STATE = 4,  // the item's state changed
    OLE_CHANGED_ASPECT = 5, // the draw aspect changed
};

// Calls back for each class registered under HKEY_CLASSES_ROOT\CLSID that
// names its user type: the class id, its key (open during the call) and the
// user type.
void AfxEnumRegisteredClasses(const std::function<void(REFCLSID clsid, HKEY hClass, LPCSTR pszUserType)>& fn);

// What an item holds (GetType); the system's own values where its headers
// have them.
#ifndef OT_LINK
#define OT_LINK 1L
#define OT_EMBEDDED 2L
#define OT_STATIC 3L
#endif

class COleClientItem : public CObject {
    DECLARE_DYNAMIC(COleClientItem)
public:
    enum ItemState { emptyState = 0, loadedState = 1, openState = 2, activeState = 3, activeUIState = 4 };

    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    COleDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(COleDocument* pDocument) { m_pDocument = pDocument; }

    // ---- Creation: FALSE (with the item left empty) when the system fails ----
    // A new object of the class.
    BOOL CreateNewItem(REFCLSID clsid);
    // The embedded object the data offers.
    BOOL CreateFromData(COleDataObject* pDataObject);
    // A link to the object the data names.
    BOOL CreateLinkFromData(COleDataObject* pDataObject);
    // The object a file holds (embedded), or a link to the file.
    BOOL CreateFromFile(LPCSTR lpszFileName, BOOL bLink);
    // A copy of another item's object (saved first when it changed).
    BOOL CreateCloneFrom(COleClientItem* pSrcItem);
    // Whether the clipboard offers an object or a picture to paste.
    static BOOL CanPaste();

    // ---- The object ----
    // Draws the object's presentation into the rectangle (logical units of
    // the DC); FALSE when there is nothing to draw.
    BOOL Draw(CDC* pDC, LPCRECT lpBounds);
    // Runs a verb (0 the primary verb, OLEIVERB_OPEN, OLEIVERB_SHOW...) with
    // hWndParent as the window the object belongs to.
    BOOL DoVerb(LONG nVerb, HWND hWndParent, LPCRECT lpRect = nullptr);
    // The object's user type name of the kind asked (USERCLASSTYPE_SHORT...);
    // FALSE with an empty string when it has none.
    BOOL GetUserType(USERCLASSTYPE nType, CString& rString);
    // The object's size in hundredths of a millimetre for the draw aspect.
    BOOL GetExtent(LPSIZE lpSize);
    // Closes the object's own window (saving it as asked); the item stays.
    void Close(OLECLOSE dwCloseOption = OLECLOSE_SAVEIFDIRTY);
    UINT GetItemState() const { return m_nItemState; }
    BOOL IsLinkedItem() const { return m_bLinked; }
    // OT_LINK, OT_STATIC for a still picture without data of its own
    // (OleClientItemLinks.cpp), else OT_EMBEDDED.
    UINT GetType() const;
    // Whether the item has a storage, with or without a running object (a
    // document whose object's program is missing keeps the storage).
    BOOL HasStorage() const { return m_lpStorage != nullptr; }

    // ---- Links and classes (OleClientItemLinks.cpp) ----
    // The object's link (a reference for the caller), or null when the
    // object is not linked to a source.
    LPOLELINK GetLinkInterface() const;
    // Turns a linked object into a still picture of what it shows now, cut
    // from its source; FALSE when it is no link or the system failed.
    BOOL FreezeLink();
    // The class the item's storage names; FALSE without one.
    BOOL GetClassID(CLSID* pClsid) const;
    // Makes clsidNew the object's class for good: the storage keeps its data
    // for the new class to read and is marked converted. FALSE (the object
    // as it was) when the system failed.
    BOOL ConvertTo(REFCLSID clsidNew);
    // Every object of the item's class runs as clsidNew from now on: this
    // one and every other item of a document whose object of that class is
    // loaded (not open in a window or active in place) are loaded again at
    // once; the stored data stays as it is.
    BOOL ActivateAs(REFCLSID clsidNew);

    // ---- Activation in place (OleClientInPlace.cpp) ----
    // The view the item is active in place in (or was last), null before.
    CView* GetActiveView() const { return m_pView; }
    BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
    // The object's window while it is active in place, else null.
    HWND GetInPlaceWindow() const;
    // Ends the object's in-place activation; it stays running.
    void Deactivate();
    // Tells the object its position and clip rectangles (device units of
    // the view): by default the position from OnGetItemPosition and the
    // view's client area. FALSE when it is not active in place.
    BOOL SetItemRects(LPCRECT lpPosRect = nullptr, LPCRECT lpClipRect = nullptr);
    // The item active in place in the window (of any document), or null.
    static COleClientItem* GetInPlaceActiveItem(HWND hWndView);
    // Whether the popup belongs to an object active in place whose menus
    // the frame window shows in its menu line now (not one the container
    // lent to the shared menu): the object, not the frame, keeps its items
    // up to date and gets their commands.
    static BOOL IsObjectPopup(HWND hWndFrame, HMENU hPopup);

    // The item's record: the item number, the draw aspect, whether it is a
    // link, then where the storage is (none, a sub-storage of the document's
    // root storage, or inline bytes).
    void Serialize(CArchive& ar) override;

    LPOLEOBJECT m_lpObject = nullptr;
    DVASPECT m_nDrawAspect = DVASPECT_CONTENT;
    DWORD m_dwItemNumber = 0;

protected:
    // The object told something (OLE_NOTIFICATION); the default repaints
    // nothing and marks the document modified for OLE_CHANGED.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);

    // The object's rectangle in the view, device units; the default is empty.
    virtual void OnGetItemPosition(RECT& rPosition);
    // The object asks to move to the rectangle (device units); the default
    // moves its window there. FALSE refuses.
    virtual BOOL OnChangeItemPosition(LPCRECT lpPosRect);
    // Whether the object may activate in place now: it takes its view
    // (the focus window's view of this document, else the window its verb
    // named, else the document's first view) and answers whether that view
    // has a window.
    virtual BOOL CanActivate();
    // The object became active in place (state active).
    virtual void OnActivate();
    // ... and shows its tools and menus (state UI-active).
    virtual void OnActivateUI();
    // ... and hides them again; the shared menu goes (state active).
    virtual void OnDeactivateUI(BOOL bUndoable);
    // ... and left the view (state loaded, or open when its own window shows).
    virtual void OnDeactivate();
    // The menu whose first popup (File) and "&Window" popup the container
    // lends to the shared menu of an object active in place; the default is
    // the in-place menu of the document's kind, else the frame window's own
    // menu.
    virtual HMENU OnGetContainerMenu(HWND hWndFrame);

    CView* m_pView = nullptr;

private:
    class CSite;
    friend class CSite;
    friend class COleInPlaceFrame;

    // What the client site's IOleInPlaceSite asks of the item.
    HWND SiteWindow() const;
    HRESULT SiteGetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                 LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo);
    void SiteActivated();
    void SiteDeactivated();
    void ReleaseInPlace();

    // Makes the item's empty storage; FALSE when the system cannot.
    BOOL CreateStorage();
    // Sets the item up around a newly made object; FALSE (and the item
    // emptied) when hr failed.
    BOOL FinishCreate(HRESULT hr);
    // Writes the running object into the item's storage.
    void SaveObject();
    // Lets the object and the storage go.
    void ReleaseAll();
    // Loads the object from the item's storage; an object whose program is
    // missing leaves the storage alone.
    void LoadObject();
    void SetItemState(UINT nState);
    // Lets the running object go and loads it again from the storage.
    BOOL ReloadObject();
    // Every item that exists now, of every document.
    static std::vector<COleClientItem*>& LiveItems();

    COleDocument* m_pDocument;
    CSite* m_pSite = nullptr;
    LPSTORAGE m_lpStorage = nullptr;
    LPLOCKBYTES m_lpLockBytes = nullptr;
    DWORD m_dwConnection = 0;
    UINT m_nItemState = emptyState;
    BOOL m_bLinked = FALSE;
    HWND m_hWndVerbParent = nullptr;
    LPOLEINPLACEOBJECT m_lpInPlaceObject = nullptr;
    COleInPlaceFrame* m_pInPlaceFrame = nullptr;
    COleInPlaceFrame* m_pInPlaceDoc = nullptr;
};
