// The drawing that the scale benchmark measures, and its reference rendering:
// boxes (a symbol holding a rectangle and two ports, left and right) on a
// grid, joined in pairs by connector-like symbols that hold a line from the
// left box's right port to the right box's left port. All of them are
// children of one root. The reference draws the same rectangles, lines and
// port rings with plain GDI calls, in the order the components draw them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/File.h"
#include "model/Component.h"
#include "model/FillProperties.h"
#include "model/LineProperties.h"
#include "model/OwnGroup.h"
#include "model/PropertyIds.h"
#include "shapes/LineComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

struct SScaleLayout {
    static const int kCellWidth = 50, kCellHeight = 40;
    static const int kBoxLeft = 10, kBoxTop = 10, kBoxWidth = 30, kBoxHeight = 20;
    static const int kPortRadius = 3;

    int nBoxes = 0;
    int nColumns = 0; // even, so that both boxes of a pair share a row
    int nRows = 0;

    explicit SScaleLayout(int boxes) : nBoxes(boxes)
    {
        nColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
        nColumns += nColumns % 2;
        nRows = (boxes + nColumns - 1) / nColumns;
    }
    int PageWidth() const { return nColumns * kCellWidth; }
    int PageHeight() const { return nRows * kCellHeight; }
    RECT Box(int i) const
    {
        const int x = (i % nColumns) * kCellWidth + kBoxLeft, y = (i / nColumns) * kCellHeight + kBoxTop;
        return RECT{x, y, x + kBoxWidth, y + kBoxHeight};
    }
    POINT LeftPort(int i) const
    {
        const RECT r = Box(i);
        return POINT{r.left, (r.top + r.bottom) / 2};
    }
    POINT RightPort(int i) const
    {
        const RECT r = Box(i);
        return POINT{r.right, (r.top + r.bottom) / 2};
    }
};

inline CSymbolSnapPoint* AddScalePort(CSymbolComponent* pSymbol, POINT at)
{
    CSymbolSnapPoint* pPort = new CSymbolSnapPoint;
    pPort->Create(at.x, at.y, SScaleLayout::kPortRadius);
    pSymbol->AddPort(pPort);
    return pPort;
}

// The root with one reference held by the caller.
inline CComponent* BuildScaleDrawing(const SScaleLayout& layout)
{
    CComponent* pRoot = new CComponent;
    pRoot->AddRef();
    for (int i = 0; i < layout.nBoxes; ++i) {
        CSymbolComponent* pBox = new CSymbolComponent;
        pBox->Create();
        const RECT r = layout.Box(i);
        CRectangleComponent* pRect = new CRectangleComponent;
        pRect->Create(r.left, r.top, r.right, r.bottom);
        pBox->AppendChild(pRect);
        AddScalePort(pBox, layout.LeftPort(i));
        AddScalePort(pBox, layout.RightPort(i));
        pBox->UpdateBounds(nullptr, FALSE);
        pRoot->AppendChild(pBox);
        if (i % 2 == 1) {
            CSymbolComponent* pLink = new CSymbolComponent;
            pLink->Create();
            const POINT ends[2] = {layout.RightPort(i - 1), layout.LeftPort(i)};
            CLineComponent* pLine = new CLineComponent;
            pLine->Create(ends, 2);
            pLink->AppendChild(pLine);
            pLink->UpdateBounds(nullptr, FALSE);
            pRoot->AppendChild(pLink);
        }
    }
    pRoot->UpdateBounds(nullptr, FALSE);
    return pRoot;
}

// The root stored in the file, with a reference held for the caller; null
// when the file holds none. Throws the archive's and file's exceptions.
inline CComponent* LoadScaleDrawing(CFile& file)
{
    CArchive ar(&file, CArchive::load);
    CComponent* pRoot = static_cast<CComponent*>(ar.ReadObject(RUNTIME_CLASS(CComponent)));
    // The archive holds what it read only until it closes.
    if (pRoot)
        pRoot->AddRef();
    ar.Close();
    return pRoot;
}

// The port marker: a square ring with its corners cut, in device pixels,
// drawn in MM_TEXT whatever the mapping, which is then put back whole.
inline void DrawReferenceRing(HDC hdc, POINT logical, int r, COLORREF crColor)
{
    POINT p = logical;
    ::LPtoDP(hdc, &p, 1);
    SIZE windowExt, viewportExt;
    ::GetWindowExtEx(hdc, &windowExt);
    ::GetViewportExtEx(hdc, &viewportExt);
    const int nMode = ::SetMapMode(hdc, MM_TEXT);
    POINT oldViewport, oldWindow;
    ::SetViewportOrgEx(hdc, 0, 0, &oldViewport);
    ::SetWindowOrgEx(hdc, 0, 0, &oldWindow);
    const int L = p.x - r + 1, R = p.x + r - 1, T = p.y - r + 1, B = p.y + r - 1;
    ::SetPixel(hdc, L, T, crColor);
    ::SetPixel(hdc, R, B, crColor);
    ::SetPixel(hdc, R, T, crColor);
    ::SetPixel(hdc, L, B, crColor);
    const POINT ring[9] = {{L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B - 2}, {R - 2, B},
                           {L + 2, B}, {L, B - 2}, {L, T + 2}, {L + 2, T}};
    ::Polyline(hdc, ring, 9);
    ::SetMapMode(hdc, nMode);
    if (nMode == MM_ANISOTROPIC) {
        ::SetWindowExtEx(hdc, windowExt.cx, windowExt.cy, nullptr);
        ::SetViewportExtEx(hdc, viewportExt.cx, viewportExt.cy, nullptr);
    }
    ::SetViewportOrgEx(hdc, oldViewport.x, oldViewport.y, nullptr);
    ::SetWindowOrgEx(hdc, oldWindow.x, oldWindow.y, nullptr);
}

// The same picture with plain GDI calls: the pens and brushes come from the
// loaded drawing's first box and link, everything else from the layout.
// Answers false when the drawing does not have the expected shape.
inline bool DrawScaleReference(CDC* pDC, CComponent* pRoot, const SScaleLayout& layout)
{
    if (pRoot->GetChildCount() < 1)
        return false;
    CComponent* pFirstBox = pRoot->GetChild(0);
    CComponent* pRectangle = pFirstBox->GetChildCount() == 1 ? pFirstBox->GetChild(0) : nullptr;
    CComponent* pFirstLink = pRoot->GetChildCount() > 1 ? pRoot->GetChild(1) : nullptr;
    CComponent* pLine = pFirstLink && pFirstLink->GetChildCount() == 1 ? pFirstLink->GetChild(0) : nullptr;
    CLineProperties* pBoxLine = pRectangle ? OwnGroup<CLineProperties>(*pRectangle, PROPID_LINE) : nullptr;
    CFillProperties* pBoxFill = pRectangle ? OwnGroup<CFillProperties>(*pRectangle, PROPID_FILL) : nullptr;
    CLineProperties* pLinkLine = pLine ? OwnGroup<CLineProperties>(*pLine, PROPID_LINE) : nullptr;
    if (!pBoxLine || !pBoxFill || (layout.nBoxes > 1 && !pLinkLine))
        return false;

    const HDC hdc = pDC->GetSafeHdc();
    const int nSaved = ::SaveDC(hdc);
    CPen ringPen(PS_SOLID, 0, RGB(0, 0, 255));
    const int r = SScaleLayout::kPortRadius;
    auto rings = [&](const std::vector<POINT>& at) {
        HGDIOBJ hOld = ::SelectObject(hdc, ringPen.GetSafeHandle());
        const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
        for (const POINT& p : at)
            DrawReferenceRing(hdc, p, r, RGB(0, 0, 255));
        ::SetBkMode(hdc, nOldMode);
        ::SelectObject(hdc, hOld);
    };
    ::SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < layout.nBoxes; ++i) {
        const RECT b = layout.Box(i);
        // The default port sits at the frame's centre, truncated.
        const POINT centre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        const std::vector<POINT> ports = {centre, layout.LeftPort(i), layout.RightPort(i)};
        ::SelectObject(hdc, pBoxLine->GetPen(pDC)->GetSafeHandle());
        ::SelectObject(hdc, pBoxFill->GetBrush(pDC)->GetSafeHandle());
        ::SetBkMode(hdc, pBoxFill->GetBackgroundMode());
        ::SetBkColor(hdc, pBoxFill->GetBackgroundColor());
        const POINT corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
        ::Polygon(hdc, corners, 4);
        rings(ports);
        if (i % 2 == 1) {
            const POINT ends[2] = {layout.RightPort(i - 1), layout.LeftPort(i)};
            ::SelectObject(hdc, pLinkLine->GetPen(pDC)->GetSafeHandle());
            ::SetBkMode(hdc, TRANSPARENT);
            ::Polyline(hdc, ends, 2);
            // The link's frame is the line's bounds; its default port is at
            // their centre.
            const RECT f = {std::min(ends[0].x, ends[1].x), std::min(ends[0].y, ends[1].y),
                            std::max(ends[0].x, ends[1].x), std::max(ends[0].y, ends[1].y)};
            rings({POINT{(f.left + f.right) / 2, (f.top + f.bottom) / 2}});
        }
    }
    ::RestoreDC(hdc, nSaved);
    return true;
}
