// CControllerClipboard: one controller's side of the clipboard and of drag
// and drop: the private format "Diagram", the drop target, the paste
// options and where the next paste goes, with the Copy, Cut, Paste, Paste
// Special and Duplicate commands that use them.
#pragma once

#include <windows.h>

class CCmdUI;
class CComponent;
class COleDataObject;
template <class TElement>
class CObjectList;
typedef CObjectList<CComponent*> CComponentList;
class CDiagramController;
class CDiagramDropTarget;

class CControllerClipboard {
public:
    explicit CControllerClipboard(CDiagramController& controller) : m_controller(controller) {}
    CControllerClipboard(const CControllerClipboard&) = delete;
    CControllerClipboard& operator=(const CControllerClipboard&) = delete;
    ~CControllerClipboard();

    // The id of "Diagram", registered on first use.
    UINT GetFormat();
    CDiagramDropTarget* GetDropTarget() const { return m_pDropTarget; }
    // Makes the drop target for the controller's viewport, once.
    void CreateDropTarget();
    void DeleteDropTarget();
    POINT GetNextPastePosition() const { return m_ptNextPaste; }

    // The anchor (when pAnchor is given) and the records of the data's
    // "Diagram" block, each component with one reference of the caller's;
    // FALSE when there is no such block. Damaged data ends in the archive's
    // exception with nothing kept.
    BOOL ReadDiagramData(COleDataObject* pData, POINT* pAnchor, CComponentList* pOut, CComponentList* pPartners);
    // An OLE object component made from the data's embedded or linked
    // object, with one reference of the caller's; null when none was made.
    CComponent* CreateOleObjectFromData(COleDataObject* pData, BOOL bLink);

    // Copy, Cut, Paste, Paste Special and Duplicate: TRUE when the id is one
    // of them.
    BOOL OnCommand(UINT nID);
    BOOL OnUpdateCommand(CCmdUI* pCmdUI);

    // Copy and paste also offer and take plain text and metafiles.
    BOOL m_bPasteText = TRUE;
    BOOL m_bPasteMetafile = TRUE;
    // Where the next paste puts the top-left of what it pastes.
    POINT m_ptNextPaste = {0, 0};

private:
    CDiagramController& m_controller;
    UINT m_nFormat = 0;
    CDiagramDropTarget* m_pDropTarget = nullptr;
};
