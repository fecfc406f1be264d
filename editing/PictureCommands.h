// CPictureCommands: the picture commands of one editing controller: a new
// picture drawn in the picture editor, a picture from a file or from the
// scanner, each waiting to be placed, and editing the selected picture
// (straight into the picture, outside the history).
#pragma once

#include "editing/ControllerCommandTarget.h"

class CImageComponent;

class CPictureCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnInsertPictureNew();
    void OnInsertPictureFile();
    void OnPictureFromScanner();
    void OnUpdateInsertPicture(CCmdUI* pCmdUI);
    void OnEditPicture();
    void OnUpdateEditPicture(CCmdUI* pCmdUI);

private:
    // The picture editor is installed and the diagram may be edited.
    BOOL CanRunPictureCommand();
    // The picture selected alone (or the picture of a symbol selected
    // alone) when its properties may be edited; else null.
    CImageComponent* GetEditablePicture();

    DECLARE_MESSAGE_MAP()
};
