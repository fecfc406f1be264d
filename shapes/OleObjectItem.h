// COleObjectItem: the client item an OLE object component owns. The
// document's item class derives from it; the component needs of it only
// what is here: its owner, the in-place flag, the suppression of change
// notices while it is cloned, the window its verbs belong to, and a refresh.
#pragma once

#include "framework/OleClientItem.h"

class CArchive;
class COleObjectComponent;

class COleObjectItem : public COleClientItem {
    DECLARE_DYNAMIC(COleObjectItem)
public:
    explicit COleObjectItem(COleDocument* pContainerDoc = nullptr, COleObjectComponent* pOwner = nullptr)
        : COleClientItem(pContainerDoc), m_pOwner(pOwner)
    {
    }
    // Clears the owner's pointer to the item.
    ~COleObjectItem() override;

    COleObjectComponent* GetOwner() const { return m_pOwner; }
    void SetOwner(COleObjectComponent* pOwner) { m_pOwner = pOwner; }
    BOOL IsInPlaceUIActive() const { return m_bInPlaceUIActive; }
    void SetCopying(BOOL bCopying) { m_bCopying = bCopying; }
    BOOL IsCopying() const { return m_bCopying; }

    // A clone of the source item's object into this item, with its draw
    // aspect; FALSE when the system failed.
    virtual BOOL CopyFrom(COleObjectItem* pSrcItem);
    // Repaints the owner and forgets the saved extent.
    virtual void Refresh() {}
    // The window the item's verbs open their object for; may be null.
    virtual HWND GetVerbWindow() { return nullptr; }

protected:
    COleObjectComponent* m_pOwner;
    BOOL m_bInPlaceUIActive = FALSE;
    BOOL m_bCopying = FALSE;
};

// One client item object read from the archive, or null (a null object, or
// an object of another class, which the archive refuses).
COleObjectItem* ReadClientItem(CArchive& ar);
