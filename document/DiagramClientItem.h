// CDiagramClientItem: the client item of an object embedded in a diagram.
// It repaints its component when the object changes and marks the diagram
// modified; it remembers the object's extent as last stored.
#pragma once

#include "shapes/OleObjectItem.h"

class CDiagramClientItem : public COleObjectItem {
    DECLARE_SERIAL(CDiagramClientItem)
public:
    explicit CDiagramClientItem(COleDocument* pContainerDoc = nullptr, COleObjectComponent* pOwner = nullptr);

    // The framework's item record, then the saved extent (cx, cy).
    void Serialize(CArchive& ar) override;
    BOOL CopyFrom(COleObjectItem* pSrcItem) override;
    void Refresh() override;
    HWND GetVerbWindow() override;

    SIZE GetSavedExtent() const { return m_sizeSaved; }
    // Invalidates the owner in the document's views.
    void RepaintOwner();

protected:
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;

private:
    SIZE m_sizeSaved = {0, 0};
};
