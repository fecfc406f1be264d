// CKitCommandsListBox: the list of commands from which the user drags
// buttons onto the toolbars while customising. Each line shows the
// command's picture and its text; a line dragged with the left mouse button
// and dropped on a kit toolbar becomes a button there.
#pragma once

#include "framework/ListBox.h"

class CKitToolBar;
class CKitToolbarButton;

class CKitCommandsListBox : public CListBox {
public:
    CKitCommandsListBox() = default;

    // The command of a line; the line's item data unless a derived list
    // keeps something else there.
    virtual UINT GetLineCommand(int nIndex) const;
    // The button object a line stands for (a box or palette button), or
    // null for a plain command.
    virtual const CKitToolbarButton* GetLineButton(int nIndex) const { (void)nIndex; return nullptr; }

    // The kit toolbar under the screen point, or null.
    static CKitToolBar* FindToolBarAt(CPoint ptScreen);
    // Drops line nIndex's command at the screen point, as the end of a drag
    // does; FALSE when no toolbar there took it.
    BOOL DropLine(int nIndex, CPoint ptScreen);

    BOOL IsDragging() const { return m_bDragging; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawLine(const DRAWITEMSTRUCT* pDraw);

    BOOL m_bDragging = FALSE;
    BOOL m_bMoved = FALSE;
    int m_nDragLine = -1;
    CPoint m_ptDragStart;

public:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()
};
