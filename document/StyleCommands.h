// The commands through which a changed or deleted style reaches the
// components that use it. Each keeps copies of the styles it concerns and a
// macro of property commands that do the work on the components; they fire
// nothing themselves, their property commands fire as they run.
#pragma once

#include "document/MacroCommand.h"

class CDiagramModel;
class CStyle;

typedef CObjectList<CStyle*> CStyleCopyList;

// What both style commands keep: the style copies (owned) and the macro.
class CStyleCommandBase : public CDiagramCommand {
public:
    explicit CStyleCommandBase(CDiagramModel* pDiagram);
    ~CStyleCommandBase() override;

    int GetTypeID() override { return CMDTYPE_STYLE; }

    // Keeps the copy (owned) and builds its property commands over the
    // components added so far; add the components first.
    virtual void AddStyle(CStyle* pStyleCopy) = 0;
    // Deletes the kept styles and the property commands.
    virtual void ClearStyles();
    virtual CStyle* GetStyle(int nIndex);
    virtual CStyle** GetStyleSlot(int nIndex);
    virtual CStyleCopyList* GetStyleList() { return &m_styles; }

    CMacroCommand& GetMacro() { return m_macro; }

protected:
    // Keeps the copy and adds a set-properties command of the value (owned)
    // and mask over this command's components to the macro.
    void KeepStyle(CStyle* pStyleCopy);
    void AddPropertyCommand(CProperty* pValue, int nMask);

    CDiagramModel* m_pDiagram;
    CMacroCommand m_macro;
    CStyleCopyList m_styles;
};

// Sets every value of the styles on the components that use them.
class CStyleUpdateCommand : public CStyleCommandBase {
public:
    explicit CStyleUpdateCommand(CDiagramModel* pDiagram) : CStyleCommandBase(pDiagram) {}

    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    void AddStyle(CStyle* pStyleCopy) override;
};

// Removes the styles from the diagram's list and moves the components that
// used them to a style that remains; the undo puts copies of the styles
// back (at the end of the list) and the components on them again.
class CStyleDeleteCommand : public CStyleCommandBase {
public:
    explicit CStyleDeleteCommand(CDiagramModel* pDiagram) : CStyleCommandBase(pDiagram) {}

    [[nodiscard]] int Execute() override;
    [[nodiscard]] int Undo() override;
    void AddStyle(CStyle* pStyleCopy) override;

private:
    // The style the components move to: the first one that remains; when
    // none remains, a default style the command puts into the list itself.
    CString ChooseRemainingStyle();
    // The list part of the execution: the kept styles leave the diagram and
    // the property commands learn the style their users move to.
    void RemoveKeptStyles();
    // The list part of the undo: the added default goes, the kept styles
    // come back.
    void PutStylesBack();

    // The default style the execution had to add (the list's own), which
    // the undo takes out again.
    CStyle* m_pAddedDefault = nullptr;
};
