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

#include <objbase.h>
#include <ole2.h>

#include "framework/Object.h"
#include "framework/String.h"

class CDC;
class COleDataObject;
class COleDocument;

// What an item's OnChange hears.
enum OLE_NOTIFICATION {
    OLE_CHANGED = 0,        // the object's presentation changed
    OLE_SAVED = 1,          // the object was saved
    OLE_CLOSED = 2,         // its server window closed
    OLE_RENAMED = 3,        // the object has a new name
    OLE_CHANGED_STATE = 4,  // the item's state changed
    OLE_CHANGED_ASPECT = 5, // the draw aspect changed
};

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
    // Every object of the item's class runs as clsidNew from now on, this
    // one at once; the stored data stays as it is.
    BOOL ActivateAs(REFCLSID clsidNew);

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

private:
    class CSite;
    friend class CSite;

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

    COleDocument* m_pDocument;
    CSite* m_pSite = nullptr;
    LPSTORAGE m_lpStorage = nullptr;
    LPLOCKBYTES m_lpLockBytes = nullptr;
    DWORD m_dwConnection = 0;
    UINT m_nItemState = emptyState;
    BOOL m_bLinked = FALSE;
};
