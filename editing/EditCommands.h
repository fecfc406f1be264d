// CEditCommands: the Edit commands of one editing controller: Undo, Redo,
// Delete, Select All, Find and Replace, the clipboard's Copy, Cut, Paste,
// Paste Special and Duplicate, the tab-stop keys and the notifications of
// the in-place text editor.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CEditCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    // The clipboard's commands are asked first, then the map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnEditUndo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnEditRedo();
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnEditDelete();
    void OnUpdateEditDelete(CCmdUI* pCmdUI);
    void OnEditSelectAll();
    void OnEditFindReplace(UINT nID);
    void OnNextTabStop();
    void OnPreviousTabStop();
    void OnTextEditorChange();
    void OnTextEditorEnter(NMHDR* pHeader, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};
