// CStyle: a named set of property values that components refer to by the
// name in their property 360. The name is the style's own value of 360.
// The style holds one reference on each of its values, which are its own
// copies (never pooled), so that it can change them in place.
#pragma once

#include "document/DocumentServices.h"
#include "framework/Object.h"
#include "framework/String.h"
#include "model/Component.h"
#include "model/EngineObject.h"
#include "model/RefCount.h"

class CDocument;

// The style answers this id with itself.
extern const GUID IID_IStyle;

// The style sheet (StylePropertiesEditor) is a slot of the document
// services; the dialogs fill it. Until then editing a style answers FALSE
// and changes nothing. Answers the editor installed before; null removes it.
StylePropertiesEditor SetStylePropertiesEditor(StylePropertiesEditor pfnEditor);

// The diagram's style list owns its styles and deletes them directly; the
// count serves holders that come through the engine's interfaces.
class CStyle : public CObject, public TInterfacePair<IEngineObject> {
    DECLARE_SERIAL(CStyle)

public:
    // The default set under the name; without a name "Basic Style".
    explicit CStyle(LPCSTR pszName = nullptr);
    CStyle(const CStyle&) = delete;
    CStyle& operator=(const CStyle&) = delete;
    virtual ~CStyle();

    // 1 when the name equals the style's exactly (letter case counts).
    virtual BOOL HasName(LPCSTR pszName);
    // A new style holding a copy of each value.
    virtual CStyle* Clone() const;
    // Copies the component's own value of each id the style has into the
    // style's value, with the mask (0xFFFF the whole value); ids that the
    // component lacks keep the style's value.
    virtual void TakeFromComponent(CComponent* pComponent, int nMask);

    // The style's record: schema, the count of its values and each value as
    // an object record. Loading replaces the values; each must be new to the
    // archive, so that no other object shares a style's value.
    void Serialize(CArchive& ar) override;

    // Lets the user edit the values through the property-list sheet; TRUE
    // when confirmed.
    BOOL EditProperties(CDocument* pDocument);

    // The engine's base id and the style's own id give the query part, its
    // second id the count part.
    bool QueryInterface(const GUID& iid, void** ppOut) override;
    LONG AddRef() override;
    // Deletes the style when the count falls from 1 to 0.
    LONG Release() override;
    LONG GetRefCount() const { return m_nRefCount; }

    CString GetName() const;
    CPropertyValueList* GetProperties() { return &m_properties; }
    // The style's value with exactly that id, or null (borrowed).
    CProperty* FindValue(int nId) const;
    // Takes a copy of each value of the source in place of the own values.
    void SetProperties(const CStyle& source);

private:
    // Appends the value; the style takes one reference on it.
    void Append(CProperty* pValue);
    void RemoveAllValues();

    CPropertyValueList m_properties;
    LONG m_nRefCount = 0;
};

CString GetStyleName(const CStyle* pStyle);
