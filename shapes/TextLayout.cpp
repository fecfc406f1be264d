// How a text component lays out its string: margins and border, breaking
// into lines, measuring the block, and drawing the frame and the lines
// turned with the shape and clipped to it. Nothing is kept between calls.
#include <algorithm>
#include <memory>

#include "framework/DC.h"
#include "framework/FarGeometry.h"
#include "framework/Font.h"
#include "framework/Rgn.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"
#include "model/Rounding.h"
#include "shapes/TextComponent.h"
#include "model/OwnGroup.h"

namespace {

// A line table holds 16-bit positions, so layout stops at this many bytes.
const int kMaxLayoutBytes = 0xFFFF;

// The Font group's font selected into the DC for the scope of a measurement;
// without a Font group the DC keeps its own.
class CGroupFontSelection {
public:
    CGroupFontSelection(CComponent& component, CDC* pDC) : m_pDC(pDC)
    {
        if (CFontProperties* pGroup = OwnGroup<CFontProperties>(component, PROPID_FONT)) {
            m_font.reset(pGroup->CreateFont(pDC));
            if (m_font && m_font->GetSafeHandle())
                m_pOld = m_pDC->SelectObject(m_font.get());
        }
    }
    ~CGroupFontSelection()
    {
        if (m_pOld)
            m_pDC->SelectObject(m_pOld);
    }
    CGroupFontSelection(const CGroupFontSelection&) = delete;
    CGroupFontSelection& operator=(const CGroupFontSelection&) = delete;

private:
    CDC* m_pDC;
    std::unique_ptr<CFont> m_font;
    CFont* m_pOld = nullptr;
};

// What the border takes off the near and the far side of one axis.
LONG NearBorder(LONG b) { return std::max<LONG>(1, b / 2); }
LONG FarBorder(LONG b) { return std::max<LONG>(1, b - b / 2); }

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

} // namespace

RECT* CTextComponent::GetTextMargins(RECT* pOut, CDC* pDC)
{
    TEXTMETRICA metrics = {};
    {
        CGroupFontSelection font(*this, pDC);
        pDC->GetTextMetrics(&metrics);
    }
    pOut->left = 2 * metrics.tmAveCharWidth;
    pOut->right = 4 * metrics.tmAveCharWidth - pOut->left;
    pOut->top = metrics.tmExternalLeading / 2;
    pOut->bottom = metrics.tmExternalLeading - pOut->top;
    return pOut;
}

SIZE* CTextComponent::GetBorderSize(SIZE* pOut, CDC*)
{
    const CLineProperties* pLine = OwnGroup<CLineProperties>(*this, PROPID_LINE);
    const LONG width = pLine ? pLine->GetLogicalWidth() : 0;
    pOut->cx = width;
    pOut->cy = width;
    return pOut;
}

int CTextComponent::BreakLines(CDC* pDC, CTextLineTable& table)
{
    table.RemoveAll();
    const CString& strText = GetLayoutText();
    const char* const s = strText;
    const int n = std::min(strText.GetLength(), kMaxLayoutBytes);
    const DWORD flags = GetTextFlags();
    if (flags & TEXTFLAG_SINGLELINE) {
        table.SetLineStart(0, 0);
        table.SetLineLength(0, n);
        return 1;
    }

    // Measure with one logical unit per device unit across, the vertical
    // scale corrected by the same factor.
    const CSize windowExt = pDC->GetWindowExt();
    const CSize viewportExt = pDC->GetViewportExt();
    if (windowExt.cx != 0)
        pDC->SetWindowExt(viewportExt.cx,
                          TruncateTowardZero(static_cast<double>(viewportExt.cx) / windowExt.cx * windowExt.cy));

    RECT r;
    GetUnrotatedRect(r);
    SIZE border;
    GetBorderSize(&border, pDC);
    RECT margins;
    GetTextMargins(&margins, pDC);
    const LONG available =
        (r.right - FarBorder(border.cx) - margins.right) - (r.left + NearBorder(border.cx) + margins.left) + 1;
    const bool bWrap = (flags & TEXTFLAG_WORDBREAK) != 0;

    int nLine = 0;
    int pos = 0;
    while (pos < n) {
        const int start = pos;
        int count = 0;
        int words = 0;
        int countBefore = 0;
        int posBefore = pos;
        bool bTooWide = false;
        for (;;) {
            countBefore = count;
            posBefore = pos;
            for (; pos < n && s[pos] == ' '; ++pos)
                ++count;
            while (pos < n && s[pos] != ' ' && !IsLineBreak(s[pos])) {
                const int unit = ::IsDBCSLeadByte(static_cast<BYTE>(s[pos])) && pos + 1 < n ? 2 : 1;
                pos += unit;
                count += unit;
            }
            // Only wrapping needs the width; unwrapped lines of many words
            // would otherwise cost a measurement of every growing prefix.
            const LONG width = bWrap ? pDC->GetTextExtent(s + start, count).cx : 0;
            ++words;
            for (; pos < n && s[pos] == ' '; ++pos)
                ++count;
            if (bWrap && width > available) {
                bTooWide = true;
                break;
            }
            if (pos >= n || IsLineBreak(s[pos]))
                break;
        }
        table.SetLineStart(nLine, start);
        bool bEndsInBreak = false;
        if (bTooWide && words > 1) {
            // The last word goes to the next line; this one keeps the spaces
            // before it.
            table.SetLineLength(nLine, countBefore);
            pos = posBefore;
        } else {
            table.SetLineLength(nLine, count);
            if (pos < n && IsLineBreak(s[pos])) {
                if (s[pos] == '\r' && pos + 1 < n && s[pos + 1] == '\n')
                    ++pos;
                ++pos;
                bEndsInBreak = pos >= n;
            }
        }
        ++nLine;
        if (bEndsInBreak) {
            table.SetLineStart(nLine, n);
            table.SetLineLength(nLine, 0);
            ++nLine;
            break;
        }
    }

    if (windowExt.cx != 0) {
        pDC->SetWindowExt(windowExt);
        // An isotropic mapping moves the viewport extent with the window's.
        const CSize nowViewport = pDC->GetViewportExt();
        if (nowViewport.cx != viewportExt.cx || nowViewport.cy != viewportExt.cy)
            pDC->SetViewportExt(viewportExt);
    }
    return nLine;
}

SIZE* CTextComponent::MeasureText(SIZE* pOut, CDC* pDC)
{
    CGroupFontSelection font(*this, pDC);
    CTextLineTable table;
    const int nLines = BreakLines(pDC, table);
    TEXTMETRICA metrics = {};
    pDC->GetTextMetrics(&metrics);
    const CString& strText = GetLayoutText();
    LONG width = 0;
    LONG height = 0;
    for (int i = 0; i < nLines; ++i) {
        const CString line = table.GetLineText(strText, i);
        if (line.IsEmpty()) {
            width = std::max<LONG>(width, 1);
            height += metrics.tmHeight + metrics.tmExternalLeading;
        } else {
            const CSize extent = pDC->GetTextExtent(line);
            width = std::max<LONG>(width, extent.cx);
            height += extent.cy;
        }
    }
    if (width == 0 && height == 0) {
        width = metrics.tmAveCharWidth;
        height = metrics.tmHeight + metrics.tmExternalLeading;
    }
    pOut->cx = width;
    pOut->cy = height;
    return pOut;
}

void CTextComponent::DrawShape(CDC* pDC)
{
    pDC->Polygon(GetDevicePoints(), GetVertexCount());
    if (GetTrackingFlag())
        return;
    if (m_pEditor)
        PositionEditor(pDC);
    else
        DrawTextLines(pDC);
}

void CTextComponent::DrawTextLines(CDC* pDC)
{
    const CString& strText = GetLayoutText();
    if (strText.IsEmpty() || GetVertexCount() != 4)
        return;
    const DWORD flags = GetTextFlags();
    const int nAngle = GetRotationAngle();
    // Declared before the DC is saved, so that they die after it is restored.
    std::unique_ptr<CFont> turnedFont;
    CRgn clip;
    pDC->SaveDC();

    // The font runs along the turned shape.
    const int nEscapement = (-nAngle) % 3600;
    LOGFONTA logFont = {};
    if (CFont* pCurrent = pDC->GetCurrentFont())
        pCurrent->GetLogFont(&logFont);
    if (logFont.lfEscapement != nEscapement || logFont.lfOrientation != nEscapement) {
        logFont.lfEscapement = nEscapement;
        logFont.lfOrientation = nEscapement;
        turnedFont.reset(new CFont);
        if (turnedFont->CreateFontIndirect(&logFont))
            pDC->SelectObject(turnedFont.get());
    }

    // Lay the lines out in the upright box and turn each back onto the shape.
    CTransform upright;
    if (nAngle != 0) {
        float cx, cy;
        GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        upright.RotateAt(-nAngle, RoundHalfAwayFromZero(cx), RoundHalfAwayFromZero(cy), 1, 1);
    }
    POINT corners[4];
    upright.TransformPointsTo(GetDevicePoints(), corners, 4);
    RECT box;
    GetPointsBoundingRect(&box, corners, 4);
    const LONG centreY = (box.top + box.bottom) / 2;
    SIZE border;
    GetBorderSize(&border, pDC);
    RECT margins;
    GetTextMargins(&margins, pDC);
    box.left += NearBorder(border.cx) + margins.left;
    box.top += NearBorder(border.cy) + margins.top;
    box.right -= FarBorder(border.cx) + margins.right;
    box.bottom -= FarBorder(border.cy) + margins.bottom;

    CTextLineTable table;
    const int nLines = BreakLines(pDC, table);
    std::vector<CString> lines;
    std::vector<CSize> extents;
    LONG blockHeight = 0;
    for (int i = 0; i < nLines; ++i) {
        lines.push_back(table.GetLineText(strText, i));
        extents.push_back(pDC->GetTextExtent(lines.back().IsEmpty() ? CString(" ") : lines.back()));
        blockHeight += extents.back().cy;
    }
    LONG y = box.top;
    if (flags & TEXTFLAG_VCENTER)
        y = box.top + (box.bottom - blockHeight - box.top) / 2;
    else if (flags & TEXTFLAG_BOTTOM)
        y = box.bottom - blockHeight;

    pDC->SetBkMode(TRANSPARENT);
    // A shape reaching millions of units out is cut near the clip box.
    if (clip.Attach(afx_far::CreatePolygonRgn(pDC->m_hDC, GetDevicePoints(), 4, WINDING)))
        pDC->SelectClipRgn(&clip, RGN_AND);
    const bool bMirrored = IsYAxisInverted(pDC);

    for (int i = 0; i < nLines; ++i) {
        const CString& line = lines[static_cast<size_t>(i)];
        const LONG width = line.IsEmpty() ? 1 : extents[static_cast<size_t>(i)].cx;
        LONG x = box.left;
        if (flags & TEXTFLAG_CENTER)
            x = box.left + (box.right - width - box.left) / 2;
        else if (flags & TEXTFLAG_RIGHT)
            x = box.right - width;
        const LONG lineY = bMirrored ? 2 * centreY - y : y;
        POINT at;
        upright.InverseTransformPoint(&at, x, lineY);
        if (!line.IsEmpty())
            pDC->TextOut(at.x, at.y, line, line.GetLength());
        y += extents[static_cast<size_t>(i)].cy;
    }
    // The saved state brings back the clip region, the background mode and
    // the font.
    pDC->RestoreDC(-1);
}
