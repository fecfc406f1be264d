// The picture editor as the editing controller runs it: CImageEditorDlg
// behind the controller's IPictureEditor.
#pragma once

#include "editing/PictureEditorService.h"

class CPaintPictureEditor : public IPictureEditor {
public:
    BOOL EditPicture(CWnd* pParent, HBITMAP hPicture, BOOL& bTransparent, COLORREF& crKey, HBITMAP* phResult,
                     BOOL bAllowResize = TRUE) override;
};

// The one editor the application installs.
CPaintPictureEditor* GetPaintPictureEditor();
