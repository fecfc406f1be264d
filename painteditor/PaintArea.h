// CPaintArea: the canvas window of the picture editor ("PaintArea"). Shows
// one CPaintBitmap zoomed and scrolled and turns mouse and keyboard input
// into the paint tools; undo by the changes each step made, the clipboard
// and resizing (PaintAreaEdit.cpp); the text tool (PaintAreaText.cpp).
#pragma once

#include <windows.h>

#include "framework/Font.h"
#include "framework/String.h"
#include "framework/Wnd.h"
#include "painteditor/InputTextDlg.h"
#include "painteditor/PaintBitmap.h"
#include "painteditor/PaintUndoHistory.h"

// Declares a window that ties one image to its undo history, its selection, a floating piece and
// the text tool. A recorded change runs in a fixed order: PushUndoSnapshot opens a step, m_image
// is altered, then SetModified(TRUE) sets the flag and calls OnImageChanged. The edit command
// handlers forward to the public methods, so a menu command and a direct call behave alike. The
// picture, selection and tool state are public members, so code that writes them directly must
// keep that order itself.
class CImageTracker;

class CPaintArea : public CWnd {
    DECLARE_DYNCREATE(CPaintArea)
public:
    // m_nTool holds one of these as an int. ToolText changes what other commands mean: Copy, Cut
    // and Paste then go to m_textDlg, and a new font or format redraws the text at once.
    enum Tool {
        ToolNone = 0,
        ToolSelect = 1,
        ToolMoving = 2,
        ToolMagnifier = 3,
        ToolFill = 4,
        ToolPencil = 5,
        ToolEraser = 6,
        ToolPickColor = 7,
        ToolLine = 8,
        ToolText = 9,
        ToolAirbrush = 10,
        ToolRect = 11,
        ToolRoundRect = 12,
        ToolEllipse = 13,
        ToolFilledRect = 14,
        ToolFilledRoundRect = 15,
        ToolFilledEllipse = 16,
    };
    static constexpr UINT_PTR kAirbrushTimer = 1;

    CPaintArea();
    ~CPaintArea() override;

    static void RegisterWndClass();

    // Hooks, in slot order; they do nothing here.
    virtual void LoadCursors();
    virtual void OnBeforeLoadCursors() {}
    // TrackTextBox calls this and OnAfterTrack as a pair: OnAfterTrack runs before the tracking
    // result is looked at, so it also comes after a cancelled drag.
    virtual void OnBeforeTrack() {}
    virtual void OnTrackUpdate() {}
    virtual void OnAfterTrack() {}
    virtual void OnContextMenuHook(int, int) {}
    virtual void SetStatusText(LPCSTR pszText);
    virtual void ShowIdlePrompt();
    virtual void OnBeforeDrawImage(CDC*) {}
    virtual void OnAfterDrawImage(CDC* pDC);
    // Must run before m_image is altered, because the step is opened on the image as it stands. An
    // override has to call this version, or the change gets no step in m_history.
    virtual void PushUndoSnapshot();
    // Called by SetModified(TRUE), by UndoStep and by Redo, but not by SetModified(FALSE).
    virtual void OnImageChanged() {}
    virtual void OnZoomChanged() {}
    virtual void OnColorPicked() {}

    // View.
    void SetTool(int nTool);
    void SetColor(COLORREF color);
    void SetTransparentColor(COLORREF color);
    void EnableTransparency(BOOL bOn);
    void SetZoomPercent(int nPercent);
    // The zoom is kept as a factor, so 1.5 gives 150; the cast drops any fraction of a percent.
    int GetZoomPercent() const { return static_cast<int>(m_zoom * 100); }
    int GetNextZoom(int nPercent, BOOL bUp) const;
    void SizeToFit();
    void CenterImage(BOOL bOn);
    void SetPixelGrid(BOOL bOn, int nMinimumPercent);
    void SelectAll();
    void SetSelection(const CRect& rect, BOOL bLive);
    void UpdateScrollBars();
    CPoint ImageToClient(CPoint pt) const;
    CPoint ClientToImage(CPoint pt) const;
    CRect ImageToClient(const CRect& rc) const;
    CSize GetContentSize() const;
    BOOL DrawToolShape(int x1, int y1, int x2, int y2, UINT nFlags);
    void Spray(CPoint ptImage);
    BOOL LiftSelection(const CRect& rect);
    void PlaceFloatingSelection(int left, int top, int right, int bottom);

    // Undo, clipboard and resize.
    BOOL UndoStep();
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const;
    BOOL CanRedo() const;
    void SetModified(BOOL bModified);
    BOOL Clear(LPCRECT pRect, BOOL bWithUndo);
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();
    BOOL SetBitmap(HBITMAP hBitmap);
    BOOL CreateImage(int nWidth, int nHeight, int nPlanes, int nBitsPerPixel, const void* pBits = nullptr,
                     const LOGPALETTE* pPalette = nullptr);
    void ResetImage();
    BOOL NewImage(int nWidth, int nHeight, int nBitsPerPixel);
    BOOL ResizeImage();
    // The resize itself, as the Resize Image dialog's answer asks for it.
    BOOL ApplyResize(int nWidth, int nHeight, int nBitsPerPixel, BOOL bCrop);
    int GetUndoCount() const { return m_history.GetCount(); }

    // Text tool.
    void SetText(const CString& text);
    void OnTextChanged(const CString& text);
    void SetTextFormat(UINT nFormat);
    // Copies the font's description into m_textFont, so the caller keeps its own font. A null
    // font, or one that cannot be read, leaves the current font in place.
    void SetFont(CFont* pFont);
    // A press outside the box starts a new one with empty text; otherwise the drawn text is taken
    // back, dragged as a trial drawing and then drawn at its new place as a new step. Returns
    // FALSE when no box was dragged out.
    BOOL TrackTextBox(CImageTracker& tracker);

    CPaintBitmap m_image;
    // The undo steps: each keeps only what its change did, so that a step
    // on a large picture needs no new picture-sized memory.
    CPaintUndoHistory m_history;
    // Serves the trial drawing of a drag: SaveDragBase comes before the drawing and
    // RestoreFromDragBase(TRUE) after the tracking, before any undo step is opened, so the trial
    // text is not recorded.
    CPaintBitmap* m_pDragBase = nullptr;
    CPaintBitmap m_floating;
    int m_nVertRange = 0;
    int m_nHorzRange = 0;
    int m_nTool = ToolNone;
    int m_nPreviousTool = ToolNone;
    COLORREF m_drawColor = 0;
    COLORREF m_color = 0;
    COLORREF m_fillColor = 0;
    // The value -1 means that no transparent colour is chosen; Paste then copies every pixel, even
    // with m_bTransparent set.
    COLORREF m_transparentColor = static_cast<COLORREF>(-1);
    int m_nEraserWidth = 4;
    int m_nLineWidth = 1;
    BOOL m_bSelectionShown = FALSE;
    BOOL m_bSavedSelectionShown = FALSE;
    BOOL m_bTransparent = FALSE;
    int m_nOriginX = 7, m_nOriginY = 7;
    int m_nMarginX = 7, m_nMarginY = 7;
    // Handed to the history at each new step, so a changed depth counts from the next step on.
    int m_nUndoDepth = 5;
    CPoint m_ptStart;
    CPoint m_ptLast;
    BOOL m_bCancelled = FALSE;
    BOOL m_bButtonDown = FALSE;
    CString m_text;
    // DT_NOPREFIX keeps an ampersand in the text as a plain character instead of an underline
    // mark.
    UINT m_nTextFormat = DT_WORDBREAK | DT_NOPREFIX;
    CFont m_textFont;
    HCURSOR m_cursors[7] = {};
    BOOL m_bResizeAllowed = TRUE;
    BOOL m_bPixelGrid = TRUE;
    int m_nPixelGridMin = 600;
    BOOL m_bGridWholeOnly = TRUE;
    BOOL m_bPasteClipboardPalette = TRUE;
    BOOL m_bCenterImage = FALSE;
    // Set while a pasted piece or a text box is in play. UndoStep clears it, so code that takes
    // the text back only to redraw it has to set it again.
    BOOL m_bFloatingActive = FALSE;
    CRect m_floatingSource;
    BOOL m_bClearSource = FALSE;
    UINT_PTR m_nAirbrushTimer = kAirbrushTimer;
    UINT m_nAirbrushPeriod = 1;
    int m_nSprayFactor = 4;
    int m_nSprayDots = 10;
    CInputTextDlg m_textDlg;
    CString m_cropQuestion;
    double m_zoom = 1.0;
    BOOL m_bModified = FALSE;
    // In image pixels, with right and bottom exclusive: the whole of a 32 by 20 image is (0, 0,
    // 32, 20).
    CRect m_selection;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnDestroy();
    void OnEditCopy() { Copy(); }
    void OnEditCut() { Cut(); }
    void OnEditPaste() { Paste(); }
    void OnEditUndo() { Undo(); }
    void OnEditRedo() { Redo(); }
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    friend class CImageTracker;
    void ButtonDown(UINT nFlags, CPoint point, BOOL bLeft);
    void ButtonUp(UINT nFlags, CPoint point, BOOL bLeft);
    void Scroll(int nBar, UINT nSBCode, UINT nPos);
    void ApplyCenter();
    int HorzPos() const;
    int VertPos() const;
    CSize ClientSizeWithoutBars() const;
    BOOL SaveDragBase();
    BOOL RestoreFromDragBase(BOOL bDrop);
    void DropDragBase();
    void TrackSelection(CImageTracker& tracker);
    void ClearSourceArea();
    void RedrawNow();
    void DeleteSnapshots();
    COLORREF BackgroundColor() const;
    // Returns FALSE and changes nothing when the text's step is no longer the last one. UndoStep
    // selects the whole image, so the box's rectangle is saved and put back around it.
    BOOL TakeBackText();
    // The step number has to be stored after PushUndoSnapshot, which sets m_nTextStep to zero.
    // That zeroing is how any other edit cuts the text loose from its step.
    void PushTextSnapshot();

    // The step opened before the text in the box was drawn: the text's own
    // undo step, taken back when the text is drawn anew, but only while it
    // is still the last step.
    UINT m_nTextStep = 0;
};
