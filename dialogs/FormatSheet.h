// CFormatSheet: the "Object Properties" sheet over the components selected
// in a view. It gathers what the components hold into one record per page
// (General, Label, Shape, Text), lets the pages show and change the records,
// and turns the changed fields into one macro command executed through the
// diagram, so that the whole dialog is one undo step. Apply runs such a
// command into a private history, which OK undoes before it executes the
// final command.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "dialogs/FormatRecords.h"
#include "dialogs/TreePropertySheet.h"
#include "document/CommandHistory.h"
#include "document/ICommandStack.h"
#include "model/Component.h"

class CDiagramModel;
class CDiagramViewport;
class CMacroCommand;
class CProperty;
class CSetPropertiesCommand;
class CGeneralFormatPage;
class CLabelFormatPage;
class CShapeFormatPage;
class CTextFormatPage;

// A page supplied from outside the sheet; it must also be a
// CPrefsPropertyPage.
class IODCustomPP {
public:
    virtual void Initialize(CComponentList* pSelection) = 0;
    // Fills the command, which already lists the selected components.
    virtual void Apply(CComponentList* pSelection, CSetPropertiesCommand* pCommand) = 0;
    virtual BOOL IsModified() = 0;

protected:
    virtual ~IODCustomPP() = default;
};

class CFormatSheet : public CTreePropertySheet, public ICommandStack {
public:
    // Property mask bits: which records are built.
    enum { MaskGeneral = 0x01, MaskPicture = 0x02, MaskEditFlags = 0x04, MaskLabel = 0x08, MaskShape = 0x10,
           MaskText = 0x20 };

    CFormatSheet(CComponentList* pSelection, CDiagramViewport* pViewport, LPCSTR pszTitle, int nPropertyMask,
                 CWnd* pParentWnd, int nStartPage);
    ~CFormatSheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    virtual void AddCustomPage(CPrefsPropertyPage* pPage);
    virtual void InsertCustomPages();
    virtual int ApplyCustomPages(CMacroCommand* pMacro);
    virtual void LoadFromPropertyList(CPropertyValueList* pList, int nMask);
    virtual void LoadFromSelection(int nMask);
    virtual void StoreToPropertyList(CPropertyValueList* pList);

    // The changed fields as one macro command (the caller's), or null.
    CMacroCommand* BuildCommand();
    void CollectSelection(CComponentList* pList);
    void CollectEditable(CComponent* pComponent, CComponentList* pList, BOOL bCheck);
    // Takes back what Apply put in the diagram and empties the private
    // history; FALSE when an undo was refused (the rest stays).
    BOOL UndoLocalChanges();
    // Runs the sheet's command on the stack; a refusal is the user's to
    // hear of.
    void RunSheetCommand(ICommandStack& stack);

    // ICommandStack over the private history.
    [[nodiscard]] int ExecuteCommand(CDiagramCommand* pCommand) override;
    [[nodiscard]] CDiagramCommand* Undo() override;
    [[nodiscard]] CDiagramCommand* Redo() override;
    CDiagramCommand* CanUndo() override;
    CDiagramCommand* CanRedo() override;

    CGeneralFormatRecord* GetGeneralRecord() const { return m_pGeneralRecord.get(); }
    CTextFormatRecord* GetTextRecord() const { return m_pTextRecord.get(); }
    CShapeFormatRecord* GetShapeRecord() const { return m_pShapeRecord.get(); }
    CLabelFormatRecord* GetLabelRecord() const { return m_pLabelRecord.get(); }
    CGeneralFormatPage* GetGeneralPage() const { return m_pGeneralPage.get(); }
    CTextFormatPage* GetTextPage() const { return m_pTextPage.get(); }
    CShapeFormatPage* GetShapePage() const { return m_pShapePage.get(); }
    CLabelFormatPage* GetLabelPage() const { return m_pLabelPage.get(); }
    CComponentList* GetSelection() { return &m_selection; }
    BOOL IsExcluded(CComponent* pComponent) const;
    CCommandHistory& GetHistory() { return m_history; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnApply() override;
    void SelectStartPage();
    // Adds the pages whose records exist, in the order General, Label,
    // Shape, Text.
    void AddRecordPages();
    BOOL CanEditProps() const;
    // Lets every page put its changes into its record.
    void SavePages();
    // The command of the records as the pages last saved them.
    CMacroCommand* BuildFromRecords();
    void CreateGeneral();
    void CreateText(int nFontFilter);
    void CreateShape();
    void CreateLabel();

    std::unique_ptr<CGeneralFormatPage> m_pGeneralPage;
    std::unique_ptr<CLabelFormatPage> m_pLabelPage;
    std::unique_ptr<CShapeFormatPage> m_pShapePage;
    std::unique_ptr<CTextFormatPage> m_pTextPage;
    int m_bApplied = 0;
    CDiagramViewport* m_pViewport = nullptr;
    CDiagramModel* m_pModel = nullptr;
    CComponentList m_selection;
    int m_nPropertyMask = 0;
    int m_nStartPage = 0;
    std::unique_ptr<CGeneralFormatRecord> m_pGeneralRecord;
    std::unique_ptr<CLabelFormatRecord> m_pLabelRecord;
    std::unique_ptr<CShapeFormatRecord> m_pShapeRecord;
    std::unique_ptr<CTextFormatRecord> m_pTextRecord;
    // Values of the property list variant.
    CString m_strName, m_strSavedName, m_strType, m_strSavedType, m_strThird, m_strSavedThird;
    int m_nTransparent = 0, m_nSavedTransparent = 0;
    COLORREF m_crTransparency = RGB(255, 255, 255), m_crSavedTransparency = RGB(255, 255, 255);
    std::map<CComponent*, int> m_excluded;
    // A copy of each list value read, and the value it came from.
    std::vector<std::pair<CProperty*, CProperty*>> m_clones;
    std::vector<std::unique_ptr<CPrefsPropertyPage>> m_customPages;
    CCommandHistory m_history;
};
