// The canvas's editing services: undo, clearing, the clipboard, replacing
// and resizing the image.
#include <algorithm>
#include <cstring>

#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "painteditor/PaintArea.h"
#include "painteditor/PaintLimits.h"
#include "painteditor/ResizeImageDlg.h"

// Carries out the edits that clear, paste, replace or resize the image and keeps the undo history
// in step with them. Undoable edits open a step before they touch the pixels and finish with
// SetModified(TRUE), while a replaced image goes through ResetImage, which drops the history along
// with the number of the text's step. NewImage and ResizeImage only gather the user's answers and
// leave the work to CreateImage and ApplyResize. While the text tool is chosen, the clipboard
// methods act on the text box instead of the image. Repainting is skipped as long as there is no
// window, so an image can be set up before one exists.
void CPaintArea::DeleteSnapshots()
{
    // The history's reference copy takes the picture's shape now, so that
    // the first change of a new picture finds its memory ready.
    m_history.Reset(m_image);
    m_nTextStep = 0;
}

void CPaintArea::PushUndoSnapshot()
{
    // A new step ends the text's claim on its own step; otherwise the next change of text could
    // try to take back a step it no longer owns.
    m_nTextStep = 0;
    m_history.BeginStep(m_image, m_nUndoDepth);
}

// Steps back without emptying the text box itself, which lets TakeBackText use it while the user
// is still typing. With an empty history it returns before the floating state or the selection is
// touched.
BOOL CPaintArea::UndoStep()
{
    if (m_history.GetCount() == 0)
        return FALSE;
    m_bFloatingActive = FALSE;
    if (!m_history.Undo(m_image))
        return FALSE;
    OnImageChanged();
    // The step may have brought back another image size, so the old selection is replaced by the
    // whole image.
    SelectAll();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CPaintArea::Undo()
{
    // Only the user's undo empties the box; the internal step back must keep the text that is
    // about to be redrawn.
    if (m_nTool == ToolText)
        m_textDlg.ClearText();
    return UndoStep();
}

BOOL CPaintArea::Redo()
{
    if (!m_history.Redo(m_image))
        return FALSE;
    OnImageChanged();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}

BOOL CPaintArea::CanUndo() const { return m_history.CanUndo(); }

BOOL CPaintArea::CanRedo() const { return m_history.CanRedo(); }

// Passing FALSE does more than lower the flag: it also discards the whole undo history, so nothing
// done before can be undone.
void CPaintArea::SetModified(BOOL bModified)
{
    m_bModified = bModified;
    if (bModified)
        OnImageChanged();
    else
        DeleteSnapshots();
}

// Fills pRect, or the selection when pRect is null, with the background colour. Without bWithUndo
// neither a step nor the modified flag is recorded, and both are left to the caller.
BOOL CPaintArea::Clear(LPCRECT pRect, BOOL bWithUndo)
{
    // A copy, because Cut passes the address of m_selection and that member can change during the
    // call.
    const CRect rc = pRect ? CRect(*pRect) : m_selection;
    if (bWithUndo)
        PushUndoSnapshot();
    if (!m_image.FillArea(&rc, BackgroundColor())) {
        // The step was opened before the fill, so a failed fill has to take it back or an empty
        // step would stay in the history.
        if (bWithUndo)
            UndoStep();
        return FALSE;
    }
    if (bWithUndo)
        SetModified(TRUE);
    if (m_hWnd)
        Invalidate(FALSE);
    return TRUE;
}

BOOL CPaintArea::Copy()
{
    if (m_nTool == ToolText) {
        m_textDlg.CopyText();
        return TRUE;
    }
    return m_image.CopyToClipboard(&m_selection);
}

BOOL CPaintArea::Cut()
{
    if (m_nTool == ToolText) {
        m_textDlg.CutText();
        return TRUE;
    }
    // The area is cleared only once the clipboard holds it, so a failed copy loses no pixels.
    if (!m_image.CopyToClipboard(&m_selection))
        return FALSE;
    return Clear(&m_selection, TRUE);
}

BOOL CPaintArea::Paste()
{
    if (m_nTool == ToolText) {
        m_textDlg.PasteText();
        return TRUE;
    }
    const CSize pic = GetClipboardBitmapSize();
    // Without a picture on the clipboard, an image and a selection that has an area, there is
    // nothing to paste or nowhere to put it.
    if (m_selection.Width() <= 0 || m_selection.Height() <= 0 || pic.cx <= 0 || pic.cy <= 0 ||
        m_image.GetWidth() <= 0 || m_image.GetHeight() <= 0)
        return FALSE;
    const bool larger = pic.cx > m_selection.Width() || pic.cy > m_selection.Height();
    const CRect whole(0, 0, m_image.GetWidth(), m_image.GetHeight());
    CRect target(m_selection.TopLeft(), pic);
    // The question is asked only when the user has marked a part of the image and the picture
    // exceeds it in width or height; in other cases the target takes the picture's full size.
    if (larger && m_bSelectionShown && m_selection != whole) {
        const int answer = AfxMessageBox(m_cropQuestion, MB_ICONQUESTION | MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return FALSE;
        if (answer == IDYES) {
            // Yes keeps the paste inside the selection: a 40 by 6 picture on a 10 by 10 selection
            // gives a target of 10 by 6.
            target = CRect(m_selection.TopLeft(),
                           CSize(std::min(m_selection.Width(), static_cast<int>(pic.cx)),
                                 std::min(m_selection.Height(), static_cast<int>(pic.cy))));
        } else {
            // No lets the paste grow past the selection but not past the image: 40 by 30 pixels
            // placed at (5, 5) in a 32 by 32 image end at (32, 32), a target of 27 by 27.
            target.right = std::min(target.right, static_cast<LONG>(m_image.GetWidth()));
            target.bottom = std::min(target.bottom, static_cast<LONG>(m_image.GetHeight()));
        }
    }
    SetSelection(target, FALSE);
    m_floating.Free();
    // The floating piece gets the image's own planes, depth, palette and colour table, so its
    // pixels match the image they will be placed on.
    if (!m_floating.Create(target.Width(), target.Height(), m_image.GetPlanes(), m_image.GetBitsPerPixel(), nullptr,
                           m_image.GetLogPalette()))
        return FALSE;
    if (RGBQUAD* table = m_image.GetColorTable())
        m_floating.SetColorTable(m_image.GetColorCount(), table);
    m_floatingSource = target;
    BOOL result;
    // Transparency needs the switch, a chosen colour and an image without a 256-entry colour
    // table; otherwise the piece is pasted opaque.
    if (m_image.GetColorCount() != 256 && m_bTransparent && m_transparentColor != static_cast<COLORREF>(-1))
        result = m_floating.PasteTransparent(nullptr, m_transparentColor, m_bPasteClipboardPalette);
    else
        result = m_floating.Paste(nullptr, m_bPasteClipboardPalette);
    // Opened only after the floating bitmap has been created, so a failed creation leaves no step
    // behind, and before the piece is placed, so that undo removes it.
    PushUndoSnapshot();
    PlaceFloatingSelection(target.left, target.top, target.right, target.bottom);
    SetModified(TRUE);
    // The piece came from the clipboard, so no part of the image has to be cleared behind it.
    m_bClearSource = FALSE;
    m_bFloatingActive = TRUE;
    return result;
}

BOOL CPaintArea::SetBitmap(HBITMAP hBitmap)
{
    const BOOL ok = m_image.CreateFromBitmap(hBitmap);
    // Runs even when the bitmap could not be taken over, so the undo history is gone in either
    // case.
    ResetImage();
    if (m_hWnd)
        Invalidate();
    return ok;
}

BOOL CPaintArea::CreateImage(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, const void* pBits,
                             const LOGPALETTE* pPalette)
{
    const BOOL ok = m_image.Create(nWidth, nHeight, nPlanes, nBitsPerPixel, pBits, pPalette);
    ResetImage();
    return ok;
}

void CPaintArea::ResetImage()
{
    SetModified(FALSE);
    DeleteSnapshots();
    SelectAll();
    if (m_hWnd) {
        UpdateScrollBars();
        Invalidate();
    }
}

BOOL CPaintArea::NewImage(int nWidth, int nHeight, int nBitsPerPixel)
{
    CResizeImageDlg dlg(this);
    // Negative arguments stand for the defaults of 32 by 32 pixels at 8 bits; zero is passed on as
    // it is.
    dlg.SetImageFormat(nWidth < 0 ? 32 : nWidth, nHeight < 0 ? 32 : nHeight, nBitsPerPixel < 0 ? 8 : nBitsPerPixel);
    if (dlg.DoModal() == IDCANCEL)
        return FALSE;
    return CreateImage(dlg.m_nWidth, dlg.m_nHeight, 1, dlg.GetBitsPerPixel());
}

BOOL CPaintArea::ResizeImage()
{
    if (!m_image.IsValid())
        return NewImage(-1, -1, -1);
    CResizeImageDlg dlg(this);
    dlg.SetImageFormat(m_image.GetWidth(), m_image.GetHeight(), m_image.GetBitsPerPixel());
    // Cropping is offered only for a visible selection smaller than the image, as cropping to the
    // whole image would change nothing.
    dlg.m_bCropAllowed = m_bSelectionShown && m_selection != CRect(0, 0, m_image.GetWidth(), m_image.GetHeight());
    if (dlg.DoModal() == IDCANCEL)
        return FALSE;
    return ApplyResize(dlg.m_nWidth, dlg.m_nHeight, dlg.GetBitsPerPixel(), dlg.m_bCrop && dlg.m_bCropAllowed);
}

BOOL CPaintArea::ApplyResize(int nWidth, int nHeight, int nBitsPerPixel, BOOL bCrop)
{
    CPoint origin(0, 0);
    // A crop ignores the width and height passed in: a selection from (10, 20) to (50, 50) gives a
    // 40 by 30 image that starts at (10, 20).
    if (bCrop) {
        origin = m_selection.TopLeft();
        nWidth = m_selection.Width();
        nHeight = m_selection.Height();
    }
    // A size that cannot be made leaves the picture as it was, yet the
    // step and the modified flag are recorded all the same.
    PushUndoSnapshot();
    if (!m_image.ChangeFormat(nWidth, nHeight, 1, nBitsPerPixel, origin)) {
        m_history.RecoverEmptied(m_image);
        SetModified(TRUE);
        return FALSE;
    }
    SetModified(TRUE);
    UpdateScrollBars();
    // The old selection may lie outside the new size, so it is replaced. SetModified has already
    // called OnImageChanged by now, so that hook still sees the old selection.
    SelectAll();
    if (m_hWnd)
        Invalidate();
    return TRUE;
}
