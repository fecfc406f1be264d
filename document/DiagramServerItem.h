// CDiagramServerItem: the whole diagram as another program's document
// embeds it: the size of all its components, their picture, and the
// diagram's own window when a verb opens it.
#pragma once

#include "framework/OleServerItem.h"

class CDiagramDocBase;
class CView;

class CDiagramServerItem : public COleServerItem {
    DECLARE_DYNAMIC(CDiagramServerItem)
public:
    explicit CDiagramServerItem(CDiagramDocBase* pServerDoc);

    // The document's archive into the container's storage (the embedded
    // item is never a link).
    void Serialize(CArchive& ar) override;
    // The components' picture; nothing without a view or components.
    BOOL OnDraw(CDC* pDC, SIZE& rSize) override;
    // The components' union in hundredths of a millimetre, 6000 by 6000 for
    // an empty diagram; FALSE without a view.
    BOOL OnGetExtent(DVASPECT nDrawAspect, SIZE& rSize) override;
    void OnShow() override;

    enum { EmptyExtent = 6000 };

private:
    CView* GetView();
};
