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
        if (dlg.m_canvas.m_bTransparent)
            dlg.m_canvas.SetTransparentColor(crKey);
    }
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The section belongs to the canvas: the caller gets a copy of its own.
    CPaintBitmap& image = dlg.m_canvas.m_image;
    ScreenDC screen;
    HBITMAP hCopy = ::CreateCompatibleBitmap(screen.hdc, image.GetWidth(), image.GetHeight());
    if (!hCopy)
        return FALSE;
    {
        MemoryDC mem(screen.hdc);
        mem.Select(hCopy);
        image.Draw(CDC::FromHandle(mem.hdc), 0, 0);
    }
    bTransparent = dlg.m_canvas.m_bTransparent;
    crKey = dlg.m_canvas.m_transparentColor;
    *phResult = hCopy;
    return TRUE;
}
