// The commands that change what components look like: one property value set
// on many components (and, for the group command, the texts refitted to it),
// the text of text components and the transparency of pictures.
#pragma once

#include <map>
#include <memory>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "model/GeometrySnapshot.h"
#include "model/RefPtr.h"

class CDC;
class CProperty;

// How a device context maps logical units, recorded so that texts are
// refitted later as they would be measured in the view that made the change.
struct CDCMapping {
    int nMapMode = MM_TEXT;
    SIZE windowExt = {0, 0};
    SIZE viewportExt = {0, 0};

    // The DC's mapping, or MM_TEXT for null.
    void Save(CDC* pDC);
    // Fits every text among the component and its descendants to its text
    // in a memory DC with this mapping, growing its frame about its centre.
    void GrowTexts(CComponent* pComponent) const;
};

// Sets one property value, masked, on the components. The old values are
// kept for the undo; a component (or descendant) that had no own value of
// the property keeps whatever the execution gave it.
class CSetPropertiesCommand : public CDiagramCommand {
public:
    explicit CSetPropertiesCommand(IDiagramModel* pReceiver);
    // A command that owns the value and sets it with the mask.
    CSetPropertiesCommand(IDiagramModel* pReceiver, CProperty* pValue, int nMask);
    ~CSetPropertiesCommand() override;

    int GetTypeID() override { return CMDTYPE_SET_PROPERTIES; }
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    // Same value (a copy of its own), mask and components.
    virtual CSetPropertiesCommand* Clone();

    // Takes ownership of the value (null clears it).
    void SetValue(CProperty* pValue);
    CProperty* GetValue() const { return m_pValue.Get(); }
    void SetMask(int nMask) { m_nMask = nMask; }
    int GetMask() const { return m_nMask; }
    int GetOldValueCount() const { return static_cast<int>(m_oldValues.size()); }

protected:
    // Fills a clone made by a derived class with this command's parameters.
    void CopyTo(CSetPropertiesCommand* pCopy) const;

private:
    void ReleaseOldValues();
    void SaveOldValues(CComponent* pComponent);
    void RestoreOldValues(CComponent* pComponent);

    CRefPtr<CProperty> m_pValue;
    int m_nMask = 0xFFFF;
    std::map<CComponent*, CRefPtr<CProperty>> m_oldValues;
};

// Sets a property value like its base, then refits the texts among the
// components to it (a larger font grows their frames); the undo gives the
// texts back their frames before the values.
class CPropertyGroupCommand : public CSetPropertiesCommand {
public:
    explicit CPropertyGroupCommand(IDiagramModel* pReceiver);

    int GetTypeID() override { return CMDTYPE_PROPERTY_GROUP; }
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    CSetPropertiesCommand* Clone() override;
    // The components, then the symbols whose labels are among them: a
    // label refitted to its font changes its symbol's bounds too.
    void AppendComponentsTo(CComponentList* pList) override;

    void SaveMapping(CDC* pDC) { m_mapping.Save(pDC); }
    const CDCMapping& GetMapping() const { return m_mapping; }

private:
    void SaveTextRects(CComponent* pComponent);
    void RestoreTextRects(CComponent* pComponent);
    void CollectLabelOwners(CComponentList* pOwners);

    std::map<CComponent*, std::unique_ptr<CGeometrySnapshot>> m_textRects;
    CDCMapping m_mapping;
};

// Gives every text component among the components one new text and refits
// it; the undo gives each its own former text and frame.
class CEditTextCommand : public CDiagramCommand {
public:
    explicit CEditTextCommand(IDiagramModel* pReceiver);

    int GetTypeID() override { return CMDTYPE_EDIT_TEXT; }
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    virtual CEditTextCommand* Clone();

    void SetText(LPCSTR pszText) { m_strText = pszText ? pszText : ""; }
    const CString& GetText() const { return m_strText; }
    void SaveMapping(CDC* pDC) { m_mapping.Save(pDC); }

private:
    CString m_strText;
    std::map<CComponent*, CString> m_oldTexts;
    std::map<CComponent*, std::unique_ptr<CGeometrySnapshot>> m_oldRects;
    CDCMapping m_mapping;
};

// Sets whether pictures are drawn transparent and/or their transparency
// colour; a setting whose flag is off is neither changed nor restored.
class CImageTransparencyCommand : public CDiagramCommand {
public:
    explicit CImageTransparencyCommand(IDiagramModel* pReceiver);

    int GetTypeID() override { return CMDTYPE_IMAGE_TRANSPARENCY; }
    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    virtual CImageTransparencyCommand* Clone();

    void SetTransparent(BOOL bTransparent)
    {
        m_bTransparent = bTransparent;
        m_bSetTransparent = TRUE;
    }
    void SetTransparencyColor(COLORREF color)
    {
        m_color = color;
        m_bSetColor = TRUE;
    }

private:
    BOOL m_bTransparent = FALSE;
    COLORREF m_color = 0;
    int m_bSetTransparent = 0;
    int m_bSetColor = 0;
    std::map<CComponent*, DWORD> m_oldTransparent;
    std::map<CComponent*, DWORD> m_oldColors;
};
