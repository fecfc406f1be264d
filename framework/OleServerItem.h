// COleServerItem: what a server document shows of itself in a container:
// its size and its picture. The document's OLE object asks the item for the
// extent and renders the item's drawing as the container's presentation, an
// enhanced metafile or a metafile picture made from it.
#pragma once

#include <objbase.h>
#include <ole2.h>

#include "framework/Object.h"

class CDC;
class CArchive;
class COleServerDoc;

class COleServerItem : public CObject {
    DECLARE_DYNAMIC(COleServerItem)
public:
    // bAutoDelete: the document deletes the item when it goes.
    explicit COleServerItem(COleServerDoc* pServerDoc, BOOL bAutoDelete = TRUE);
    ~COleServerItem() override;
    COleServerItem(const COleServerItem&) = delete;
    COleServerItem& operator=(const COleServerItem&) = delete;

    COleServerDoc* GetDocument() const { return m_pDocument; }
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    // An item of a link; the embedded item is never one.
    BOOL IsLinkedItem() const { return FALSE; }

    // Draws the item into the metafile DC; rSize is what was drawn, in
    // hundredths of a millimetre.
    virtual BOOL OnDraw(CDC* pDC, SIZE& rSize) = 0;
    // The item's size in hundredths of a millimetre for the aspect; FALSE
    // when it has none.
    virtual BOOL OnGetExtent(DVASPECT nDrawAspect, SIZE& rSize);
    // A verb asked to show the item: the default shows the document.
    virtual void OnShow();

    // Tells the containers that the presentation of the aspect changed.
    void NotifyChanged(DVASPECT nDrawAspect = DVASPECT_CONTENT);

    // The drawing as an enhanced metafile whose frame is the extent; null
    // when nothing can be recorded. The caller owns it.
    HENHMETAFILE RenderEnhMetaFile();
    // The same drawing as a metafile picture (MM_ANISOTROPIC, the extent in
    // hundredths of a millimetre) in global memory the caller owns.
    HGLOBAL RenderMetaFilePict();

private:
    friend class COleServerDoc;
    COleServerDoc* m_pDocument;
    BOOL m_bAutoDelete;
};
