// The text tool's side of the canvas: the text in the box is drawn into the
// image as one undo step, drawn anew at every change of text, font, colour
// or alignment.
#include "painteditor/ImageTracker.h"
#include "painteditor/PaintArea.h"

void CPaintArea::PushTextSnapshot()
{
    PushUndoSnapshot();
    m_nTextStep = m_history.GetOpenStepId();
}

BOOL CPaintArea::TakeBackText()
{
    // Only the text's own step goes: after a clear, a paste or a resize the
    // earlier drawing stays in the image and the text starts a new step.
    if (!m_history.IsLastStep(m_nTextStep))
        return FALSE;
    const CRect keep = m_selection;
    const BOOL ok = UndoStep();
    m_selection = keep;
    m_nTextStep = 0;
    return ok;
}

void CPaintArea::SetText(const CString& text)
{
    if (m_nTool != ToolText || !m_bFloatingActive)
        return;
    if (!m_text.IsEmpty()) {
        TakeBackText();
        m_bFloatingActive = TRUE;
    }
    m_text = text;
    if (m_text.IsEmpty())
        return;
    PushTextSnapshot();
    m_image.DrawTextBox(m_text, &m_selection, m_nTextFormat, m_color, &m_textFont);
    SetModified(TRUE);
    RedrawNow();
}

void CPaintArea::OnTextChanged(const CString& text)
{
    if (m_nTool == ToolText)
        SetText(text);
}

void CPaintArea::SetTextFormat(UINT nFormat)
{
    m_nTextFormat = nFormat;
    if (m_nTool == ToolText)
        SetText(CString(m_text));
}

void CPaintArea::SetFont(CFont* pFont)
{
    LOGFONTA lf = {};
    if (!pFont || !pFont->m_hObject || !::GetObjectA(pFont->m_hObject, sizeof(lf), &lf))
        return;
    m_textFont.DeleteObject();
    m_textFont.CreateFontIndirect(&lf);
    if (m_nTool == ToolText)
        SetText(CString(m_text));
}

BOOL CPaintArea::TrackTextBox(CImageTracker& tracker)
{
    if (tracker.m_nHit == CRectTracker::hitNothing)
        m_bFloatingActive = FALSE;
    if (m_bFloatingActive && !m_text.IsEmpty()) {
        TakeBackText();
        m_bFloatingActive = TRUE;
    } else {
        m_text.Empty();
        m_textDlg.ClearText();
        m_textDlg.Show();
    }
    const BOOL bText = !m_text.IsEmpty();
    if (bText) {
        SaveDragBase();
        m_image.DrawTextBox(m_text, &m_selection, m_nTextFormat, m_color, &m_textFont);
    }
    m_bSelectionShown = FALSE;
    RedrawNow();
    OnBeforeTrack();
    const BOOL ok = tracker.m_nHit == CRectTracker::hitNothing ? tracker.TrackRubber(TRUE) : tracker.TrackMove(!bText);
    OnAfterTrack();
    if (bText && !ok) {
        // A click in the box moves nothing: the text stays where it was,
        // drawn again as its own step, and the box keeps its place.
        RestoreFromDragBase(TRUE);
        tracker.m_rect = m_selection;
    } else if (bText && !RestoreFromDragBase(TRUE)) {
        m_bSelectionShown = m_bFloatingActive = TRUE;
        return FALSE;
    } else if (!ok) {
        m_bSelectionShown = m_bFloatingActive = TRUE;
        return FALSE;
    }
    if (bText) {
        PushTextSnapshot();
        m_image.DrawTextBox(m_text, &tracker.m_rect, m_nTextFormat, m_color, &m_textFont);
        SetModified(TRUE);
        RedrawNow();
    }
    m_bSelectionShown = m_bFloatingActive = TRUE;
    return TRUE;
}
