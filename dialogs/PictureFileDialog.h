// The picture file prompt of Insert > Picture > From File: the program's
// Open dialog with a preview that scales the picture to its pane.
#pragma once

#include "editing/PictureFileChooser.h"

class CPictureFileDialogChooser : public IPictureFileChooser {
public:
    BOOL ChoosePictureFile(CWnd* pParent, LPCSTR lpszDefExt, LPCSTR lpszFilter, CString& strPath) override;
};

// The one chooser the application installs.
CPictureFileDialogChooser* GetPictureFileDialogChooser();
