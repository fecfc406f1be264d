// COleObjectComponent: an object of another program embedded in the
// diagram. The object lives in the client item the component owns; the
// component gives it a rectangle in the diagram, draws its presentation
// there, stores it with the diagram and opens it when it is followed.
#pragma once

#include "shapes/ComponentRegistration.h"
#include "shapes/PropertyNotifySink.h"

class COleObjectItem;

class COleObjectComponent : public CComponent {
    DECLARE_SERIAL(COleObjectComponent)
    DECLARE_COMPONENT_DESCRIPTORS(COleObjectComponent)
public:
    COleObjectComponent();
    // The component and its rectangle; the item is cloned by Clone.
    COleObjectComponent(const COleObjectComponent& other);
    COleObjectComponent& operator=(const COleObjectComponent&) = delete;
    // Deletes the item.
    ~COleObjectComponent() override;

    // The component's record, the schema word, the rectangle, then the item
    // as an archive object (a null object without one).
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    void SetProperties(CPropertyValueList* pValues) override;
    void DrawShape(CDC* pDC) override;
    COutline* GetBounds(COutline* pOut) override;
    void BuildOutline(COutline* pOutline) override;
    // A component still without an area (made before its object told its
    // size) takes the rectangle as it is; others scale to it.
    void SetBounds(const RECT& rect) override;
    // Opens the object: its primary verb, or with Ctrl down its own window.
    BOOL FollowLink() override;
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    void OnPropertyChanged(int nId) override;

    // Takes the rectangle and finishes the component as an "OLE Object",
    // its Type made from the item's short type name.
    virtual BOOL Create(const RECT& rect);

    // ---- Not virtual ----
    COleObjectItem* GetItem() const { return m_pItem; }
    // Takes the item (owned from now on) and becomes its owner.
    void AttachItem(COleObjectItem* pItem);
    // The item tells that it goes away.
    void DetachItem(COleObjectItem* pItem);
    const RECT& GetObjectRect() const { return m_rect; }
    // The word a type name gives: cut before the first "." or " ", with
    // every character removed that is not a letter, "_" or (after the first
    // place) a digit.
    static CString MakeTypeWord(LPCSTR pszUserType);

protected:
    CPropertyNotifySink m_sink;
    COleObjectItem* m_pItem = nullptr;
    RECT m_rect = {0, 0, 0, 0};
};
