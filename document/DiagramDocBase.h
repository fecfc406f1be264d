// CDiagramDocBase: the document of one diagram window. It owns the diagram
// for its whole life and listens to it, keeps the names of the symbol
// libraries the diagram uses, and reads and writes the diagram file: a
// compound file whose "Contents" stream holds the magic text, the version,
// the packed and raw lengths and the compressed payload. The payload is the
// diagram's archive, the marker 65535, the user name and the library names.
//
// Views and panes reach the diagram only through GetDiagram.
#pragma once

#include "document/CommandHistory.h"
#include "document/IDiagramEventSink.h"
#include "framework/OleServerDoc.h"
#include "framework/String.h"
#include "model/ObjectList.h"
#include "model/RefPtr.h"

class CArchive;
class CDiagramModel;
class CFile;
class CMemFile;
class IDiagramModel;

typedef CObjectList<CString*> CLibraryNameList;

class CDiagramDocBase : public COleServerDoc {
    DECLARE_DYNCREATE(CDiagramDocBase)
public:
    // The magic text at the start of "Contents" and the version written.
    static const char szMagic[];
    enum { FileVersion = 3, PayloadMarker = 0xFFFF };

    CDiagramDocBase();
    ~CDiagramDocBase() override;
    CDiagramDocBase(const CDiagramDocBase&) = delete;
    CDiagramDocBase& operator=(const CDiagramDocBase&) = delete;

    // The document's diagram; never null while the document lives.
    virtual CDiagramModel* GetDiagram() { return m_pDiagram.Get(); }
    // The items of the diagram's OLE objects, groups and symbols searched
    // too, in drawing order (DiagramDocItems.cpp).
    void GetClientItems(std::vector<COleClientItem*>& items) override;

    // The "Contents" stream: header, lengths and the compressed payload.
    void Serialize(CArchive& ar) override;
    // The payload: the diagram, the marker, the user name, the libraries.
    virtual void SerializeContent(CArchive& ar);

    // Tells the listeners to open each library of the list, in list order.
    void RequestLibraries();

    void SetTitle(LPCSTR lpszTitle) override;
    // A template file (extension "lvt", exactly so) opens as a new untitled
    // diagram with the template's content: no path, not modified, not on the
    // recent-file list.
    void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    // The document's own flag, else the diagram's changed flag.
    BOOL IsModified() override;
    void DeleteContents() override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    // Containers showing the diagram hear that it changed, then the
    // compound-file save, under the wait cursor.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;

    // The library names in list order.
    int GetLibraryCount() { return m_libraries.GetSize(); }
    const CString& GetLibrary(int nIndex) { return *m_libraries[nIndex]; }
    const CString& GetUserName() const { return m_strUserName; }
    // TRUE for a diagram made by New (not read from a file): its page is the
    // model's default until the view fits it to the printer's page.
    BOOL IsNewDiagram() const { return m_bNewDiagram; }

    // What the document hears from its diagram: library notifications.
    virtual void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand);

protected:
    COleServerItem* OnGetEmbeddedItem() override;
    // The diagram from a container's storage, then the notifications of an
    // opened document.
    void OnLoadEmbedding(LPSTORAGE lpStorage) override;
    // Fires a notification with a payload to every listener of the diagram.
    void Notify(int nCode, void* pPayload);

private:
    // The sink the diagram calls; it lives as long as the document.
    class CSink : public TInterfacePair<IDiagramEventSink> {
    public:
        explicit CSink(CDiagramDocBase* pDocument) : m_pDocument(pDocument) {}
        bool QueryInterface(const GUID& iid, void** ppOut) override;
        LONG AddRef() override { return 1; }
        LONG Release() override { return 1; }
        void OnDiagramEvent(IDiagramModel* pSource, CDiagramCommand* pCommand) override
        {
            m_pDocument->OnDiagramEvent(pSource, pCommand);
        }

    private:
        CDiagramDocBase* m_pDocument;
    };

    // The diagram's history while the document holds it: whatever it
    // executes, undoes or redoes changes the diagram, so the document is
    // marked modified, whether or not the command set the diagram's flag.
    class CHistory : public CCommandHistory {
    public:
        explicit CHistory(CDiagramDocBase* pDocument) : m_pDocument(pDocument) {}
        [[nodiscard]] int DoCommand(CDiagramCommand* pCommand) override;
        [[nodiscard]] CDiagramCommand* Undo() override;
        [[nodiscard]] CDiagramCommand* Redo() override;

    private:
        CDiagramDocBase* m_pDocument;
    };

    // SerializeContent on an archive of its own over the payload's file (a
    // memory file when storing), in the outer archive's direction.
    void SerializePayload(CFile& file, CArchive& outer);
    void EmptyLibraries();
    // Index of the entry equal to the name (letter case counts), or -1.
    int FindLibrary(LPCSTR lpszName);
    void AddLibrary(LPCSTR lpszName);

    CSink m_sink;
    CHistory m_history;
    CString m_strUserName;
    CRefPtr<CDiagramModel> m_pDiagram;
    CLibraryNameList m_libraries;
    BOOL m_bNewDiagram = FALSE;
};
