// COleServerDoc: a document that another program can embed. While a
// container holds it, the document is one OLE object (IOleObject,
// IDataObject, IPersistStorage): the container's storage holds what the
// document writes into its own compound file, the presentation is the
// embedded item's drawing, and the container hears through its advise sinks
// when the document was changed, saved or closed.
//
// The object lives as long as the container holds it; when the container
// lets go of an embedded document, the document closes. A document closed
// first (by the user) cuts the object off: the container's calls then fail.
#pragma once

#include <objbase.h>
#include <ole2.h>

#include "framework/OleDocument.h"
#include "framework/String.h"

class COleServerItem;

class COleServerDoc : public COleDocument {
    DECLARE_DYNAMIC(COleServerDoc)
    DECLARE_MESSAGE_MAP()
public:
    COleServerDoc();
    ~COleServerDoc() override;

    // Made for a container (the class factory made it), not opened by the user.
    BOOL IsEmbedded() const { return m_bEmbedded; }
    // The class the object reports to its container.
    void SetServerClassID(REFCLSID clsid) { m_clsid = clsid; }
    REFCLSID GetServerClassID() const { return m_clsid; }

    // The item that stands for the whole document, made on first use by
    // OnGetEmbeddedItem.
    COleServerItem* GetEmbeddedItem();

    // The document's OLE object with one reference for the caller.
    HRESULT GetObjectInterface(REFIID riid, void** ppv);
    // The object's container site, null while there is none.
    LPOLECLIENTSITE GetClientSite() const;

    // Containers hear that the presentation of the aspect changed.
    void NotifyChanged(DVASPECT nDrawAspect = DVASPECT_CONTENT);
    // ... that the document was saved into their storage.
    void NotifySaved();
    // ... that the document closed.
    void NotifyClosed();
    // Asks the container to save the object now (it calls back into
    // IPersistStorage::Save), then tells it the object was saved. FALSE
    // when there is no container or it refused.
    BOOL SaveEmbedding();

    // Shows (or hides) the document's window and the program's, telling the
    // container.
    virtual void ShowDocument(BOOL bShow);

    // An embedded document saves into its container: File > Save updates it.
    BOOL DoFileSave() override;
    // An embedded document that changed updates its container before it closes.
    BOOL SaveModified() override;

    // An item of the document is being deleted.
    void OnItemDeleted(COleServerItem* pItem);

    // File > Update (Ctrl+S) of an embedded document: its container stores
    // it now; a document of its own is saved.
    void OnUpdateDocument();
    // File > Save Copy As: a copy in a file; the document stays what it was
    // (embedded, or with its own file), modified or not.
    void OnFileSaveCopyAs();

protected:
    // The embedded item, made for GetEmbeddedItem.
    virtual COleServerItem* OnGetEmbeddedItem() = 0;
    // Reads the document from the container's storage; throws on failure.
    virtual void OnLoadEmbedding(LPSTORAGE lpStorage);
    // The container let go of the object: an embedded document closes.
    virtual void OnFinalRelease();

private:
    class CServerObject;
    friend class CServerObject;

    CServerObject* m_pObject = nullptr;
    COleServerItem* m_pEmbeddedItem = nullptr;
    CLSID m_clsid = CLSID_NULL;
};

// The program stays while locks are held: each server document holds one,
// and so does a container's LockServer. When the last goes and the user has
// not taken over (a start by the system for a container), the main window
// closes.
void AfxOleLockApp();
void AfxOleUnlockApp();
LONG AfxOleGetLockCount();
void AfxOleSetUserCtrl(BOOL bUserCtrl);
BOOL AfxOleGetUserCtrl();
