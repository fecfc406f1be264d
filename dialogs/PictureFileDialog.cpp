/*
 * Asks for a picture file in an Open dialog with a preview pane.
 */
#include "dialogs/PictureFileDialog.h"

#include "dialogs/PicturePreview.h"
#include "dialogs/W2KFileDialog.h"

CPictureFileDialogChooser* GetPictureFileDialogChooser()
{
    static CPictureFileDialogChooser chooser;
    return &chooser;
}

BOOL CPictureFileDialogChooser::ChoosePictureFile(CWnd* pParent, LPCSTR lpszDefExt, LPCSTR lpszFilter,
                                                  CString& strPath)
{
    // Declared before the dialog that is given its address, so it is destroyed after it.
    CPicturePreview preview(TRUE);
    CW2KFileDialog dialog(TRUE, lpszDefExt, nullptr, OFN_HIDEREADONLY, lpszFilter, pParent, &preview);
    dialog.m_ofn.Flags |= OFN_FILEMUSTEXIST;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Written only on OK; cancelling leaves the caller's text untouched.
    strPath = dialog.GetPathName();
    return TRUE;
}
