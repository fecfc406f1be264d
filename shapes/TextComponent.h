// CTextComponent: a string drawn in an upright rectangle of four vertices
// (top-left, top-right, bottom-right, bottom-left in its own frame) with the
// component's font, framed by its line and filled by its fill. The text is
// aligned, kept on one line or broken at line breaks and, optionally, at
// words; it turns with the shape and is clipped to it. Nothing of the layout
// is kept: every measurement and every paint breaks the text again for the
// DC at hand.
#pragma once

#include <memory>

#include "framework/Font.h"
#include "framework/String.h"
#include "shapes/ShapeComponent.h"
#include "shapes/TextEditWnd.h"
#include "shapes/TextLineTable.h"

class ITextEditorViewport;

// The bits of the text-format flag word (those of the system's DrawText).
enum {
    TEXTFLAG_CENTER = 0x01,
    TEXTFLAG_RIGHT = 0x02,
    TEXTFLAG_VCENTER = 0x04,
    TEXTFLAG_BOTTOM = 0x08,
    TEXTFLAG_WORDBREAK = 0x10,
    TEXTFLAG_SINGLELINE = 0x20
};

// What AutoSize and GrowToText keep in place.
enum { TEXTSIZE_KEEP_TOPLEFT = 0, TEXTSIZE_KEEP_CENTER = 8 };

class CTextComponent : public CShapeComponent {
    DECLARE_SERIAL(CTextComponent)
    DECLARE_COMPONENT_DESCRIPTORS(CTextComponent)
public:
    CTextComponent();
    // The source's shape and text.
    CTextComponent(const CTextComponent& other);
    CTextComponent& operator=(const CTextComponent&) = delete;
    ~CTextComponent() override;

    // The own record (schema and text) first, then the shape's.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    BOOL IsClosedShape() override;
    // No handles while the editor is open.
    void GetHandles(CPointVector& points, int nKind) override;
    // The frame, then the lines, or the editor placed over the text while
    // it is open.
    void DrawShape(CDC* pDC) override;
    // Drawn through a saved DC: texts are drawn with fonts and clipping of their own.
    BOOL CanDrawInPass() override;

    // ---- Operations added by the text ----
    // A null pointer gives the empty text. Nothing is sized or updated.
    virtual void SetText(LPCSTR pszText);
    // The widest line and the sum of the line heights, in logical units.
    virtual SIZE* MeasureText(SIZE* pOut, CDC* pDC);
    // The room between the border and the text.
    virtual RECT* GetTextMargins(RECT* pOut, CDC* pDC);
    // The Line group's logical width on both axes; 0 without a Line group.
    virtual SIZE* GetBorderSize(SIZE* pOut, CDC* pDC);
    // Fit the rectangle to the text, keeping the top-left corner (mode 0),
    // the centre (mode 8) or, for any other mode, the rectangle. A null DC
    // measures on the screen. Both answer the vertex count, and do nothing
    // on a shape that does not have four vertices.
    virtual int AutoSize(int nMode, CDC* pDC);
    // The same when the AutoSize property allows it, and only growing.
    virtual int GrowToText(int nMode, CDC* pDC);

    // ---- In-place editing ----
    // Opens a hidden editor in the viewport's host window, holding the text
    // in the font at the viewport's zoom, all selected; a turned text is
    // turned upright until the edit ends. Answers FALSE, editing nothing,
    // when the editor window cannot be made.
    virtual BOOL BeginEdit(ITextEditorViewport* pViewport);
    // Gives an open editor the text.
    virtual void SetEditText(LPCSTR pszText);
    // Takes an open editor's text into the component.
    virtual void CommitEdit();
    // Closes the editor without taking its text and gives back the turn.
    virtual void EndEdit();
    // The style, text, font and selection again, for a changed zoom.
    virtual void RefreshEditor(ITextEditorViewport* pViewport);
    // The Fill group's colour as the DC's background and its brush for the
    // editor's background; null without a Fill group.
    virtual HBRUSH ApplyFill(CDC* pDC);

    // ---- Not virtual ----
    // A point text at (x, y), grown about that point to fit its text.
    BOOL Create(int x, int y, CDC* pDC);
    // A text in the rectangle, not sized.
    BOOL CreateInRect(const RECT& rect, CDC* pDC);
    const CString& GetText() const { return m_text; }
    DWORD GetTextFlags();
    // Breaks the text into lines for the DC; answers their number.
    int BreakLines(CDC* pDC, CTextLineTable& table);
    void DrawTextLines(CDC* pDC);
    // Places the editor over the text block, one text block high, and shows
    // it with the focus.
    void PositionEditor(CDC* pDC);
    CTextEditWnd* GetEditWindow() const { return m_pEditor.get(); }
    // The editor's current text; empty without an editor.
    CString GetEditText() const;

    // ---- IVertexList: the corners keep the rectangle ----
    int MoveVertex(int nIndex, int dx, int dy) override;

protected:
    // AutoSize, or GrowToText when bGrowOnly.
    int FitToText(int nMode, CDC* pDC, bool bGrowOnly);
    // The text the layout works on: the editor's while it is open.
    CString GetLayoutText() const;
    // The editor's style for the current properties.
    DWORD GetEditorStyle();
    // A new font of the Font group scaled by the viewport's vertical zoom.
    CFont* CreateEditorFont(ITextEditorViewport* pViewport);

    CString m_text;
    std::unique_ptr<CTextEditWnd> m_pEditor;
    std::unique_ptr<CFont> m_pEditorFont;
    int m_nEditAngle = 0;

private:
    // The editor reads the Multiline property for the Enter key.
    friend class CTextEditWnd;
};
