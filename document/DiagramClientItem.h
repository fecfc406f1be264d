// CDiagramClientItem: the client item of an object embedded in a diagram.
// It repaints its component when the object changes and marks the diagram
// modified; it remembers the object's extent as last stored.
#pragma once

#include "shapes/OleObjectItem.h"

class CDiagramClientItem : public COleObjectItem {
    DECLARE_SERIAL(CDiagramClientItem)
public:
    explicit CDiagramClientItem(COleDocument* pContainerDoc = nullptr, COleObjectComponent* pOwner = nullptr);
    // An item active in place is deactivated first.
    ~CDiagramClientItem() override;

    // The framework's item record, then the saved extent (cx, cy).
    void Serialize(CArchive& ar) override;
    BOOL CopyFrom(COleObjectItem* pSrcItem) override;
    void Refresh() override;
    HWND GetVerbWindow() override;

    SIZE GetSavedExtent() const { return m_sizeSaved; }
    // Invalidates the owner in the document's views.
    void RepaintOwner();
    // Gives the owner the size the object asks for (its extent at the scale
    // of the document's first view), keeping its left and top; an object
    // without a sensible extent gets the default size. FALSE when there is
    // no owner or no view to measure in.
    BOOL SizeOwnerFromExtent();

    // An extent (hundredths of a millimetre) an object may sensibly ask for.
    static BOOL IsUsableExtent(const SIZE& extent);
    // The size of an object without a usable extent, in logical units.
    static constexpr int DefaultSize = 100;

    // The item UI-active in place in the application (at most one), or null.
    static CDiagramClientItem* GetActiveUIItem();
    // Closes that item (saving it when changed) and forgets it.
    static void CloseActiveUIItem();

protected:
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    // In place (DiagramClientItemInPlace.cpp): the owner's bounds in the
    // view's pixels; a move asked by the object moves the owner.
    void OnGetItemPosition(RECT& rPosition) override;
    BOOL OnChangeItemPosition(LPCRECT lpPosRect) override;
    BOOL CanActivate() override;
    void OnActivate() override;
    void OnActivateUI() override;
    void OnDeactivateUI(BOOL bUndoable) override;

private:
    // The view the item is active in, else the document's first view.
    CView* PositionView() const;

private:
    SIZE m_sizeSaved = {0, 0};
};
