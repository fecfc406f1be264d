// COleDocument: a document that, once compound files are enabled, lives in a
// compound file: its archive is the stream "Contents" of the root storage,
// and a subclass may keep other streams beside it. Without compound files it
// is an ordinary document file.
//
// The storage is open only while the document is read or written; saving
// writes a whole new compound file beside the old one and moves it over, so
// the file a document came from can be saved again safely.
#pragma once

#include <objbase.h>

#include <vector>

#include "framework/Document.h"

class COleClientItem;
class CView;

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:

    COleDocument() = default;
    ~COleDocument() override = default;

    void EnableCompoundFile(BOOL bEnable = TRUE) { m_bCompoundFile = bEnable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }

    // A number for a new embedded item, unique in the document.
    DWORD GetNewItemNumber() { return m_dwNextItemNumber++; }
    // An item read with this number: new items get higher ones.
    void NoteItemNumber(DWORD dwItemNumber)
    {
        if (dwItemNumber >= m_dwNextItemNumber && dwItemNumber < 0xFFFFFFFF)
            m_dwNextItemNumber = dwItemNumber + 1;
    }

    // The embedded item the user works with in the view (the one selected
    // alone), or null.
    virtual COleClientItem* GetPrimarySelectedItem(CView* pView);
    // The verb commands run a verb of the primary selected item of the
    // active view, and are enabled while there is one.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The document's embedded items, in the document's order; none here.
    virtual void GetClientItems(std::vector<COleClientItem*>& items) { items.clear(); }
    // The view the item commands work in: the active view when it shows
    // this document, else the document's first; may be null.
    CView* GetItemCommandView();

    // The root storage while the document is read or written (so that
    // Serialize may reach the other streams), null otherwise.
    LPSTORAGE m_lpRootStg = nullptr;

protected:
    void WriteDocument(LPCSTR lpszTempPath) override;
    void ReadDocument(LPCSTR lpszPathName) override;

    // Writes the document into a storage: the other streams, then
    // "Contents" through Serialize. Throws on failure.
    virtual void SaveToStorage(LPSTORAGE lpStorage);
    // Reads what SaveToStorage wrote. A storage without "Contents" is not a
    // document (CArchiveException badSchema).
    virtual void LoadFromStorage(LPSTORAGE lpStorage);
    // The streams beside "Contents", for the subclass to write and read.
    virtual void SaveOtherStreams(LPSTORAGE /*lpStorage*/) {}
    virtual void LoadOtherStreams(LPSTORAGE /*lpStorage*/) {}
    // Edit > Links and Convert of the primary selected item
    // (OleDocumentCommands.cpp); FALSE for other commands.
    BOOL OnContainerCommand(UINT nID, int nCode, void* pExtra);

    BOOL m_bCompoundFile = FALSE;
    DWORD m_dwNextItemNumber = 1;
};
