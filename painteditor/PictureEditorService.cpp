/*
 * Runs the modal image editor on an optional starting bitmap and returns the edited picture as a
 * separate bitmap that the caller owns. Results are written only after OK and a successful copy
 * buffer; on an earlier exit the transparency arguments keep their values.
 */
#include "painteditor/PictureEditorService.h"

#include "framework/MemoryDC.h"
#include "painteditor/ImageEditorDlg.h"

CPaintPictureEditor* GetPaintPictureEditor()
{
    static CPaintPictureEditor editor;
    return &editor;
}

BOOL CPaintPictureEditor::EditPicture(CWnd* pParent, HBITMAP hPicture, BOOL& bTransparent, COLORREF& crKey,
                                      HBITMAP* phResult, BOOL bAllowResize)
{
    if (!phResult)
        return FALSE;
    *phResult = nullptr;
    CImageEditorDlg dlg(pParent);
    dlg.m_canvas.m_bResizeAllowed = bAllowResize;
    if (hPicture) {
        if (!dlg.m_canvas.SetBitmap(hPicture))
            return FALSE;
        dlg.m_canvas.EnableTransparency(bTransparent);
        // Tests the canvas's own flag, so crKey goes unused while transparency is off.
        if (dlg.m_canvas.m_bTransparent)
            dlg.m_canvas.SetTransparentColor(crKey);
    }
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The section belongs to the canvas: the caller gets a copy of its own.
    CPaintBitmap& image = dlg.m_canvas.m_image;
    MemoryBitmap copy(image.GetWidth(), image.GetHeight());
    if (!copy)
        return FALSE;
    image.Draw(CDC::FromHandle(copy.GetDC()), 0, 0);
    // Detached so that the bitmap outlives the local memory DC wrapper.
    HBITMAP hCopy = copy.DetachBitmap();
    bTransparent = dlg.m_canvas.m_bTransparent;
    crKey = dlg.m_canvas.m_transparentColor;
    *phResult = hCopy;
    return TRUE;
}
