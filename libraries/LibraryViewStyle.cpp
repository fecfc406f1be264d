/*
 * Gives a view style its starting colours and label line count, refreshes the colours that are not
 * fixed, and makes fonts from a face and a size in tenths of a point.
 */
#include "libraries/LibraryViewStyle.h"

#include "framework/MemoryDC.h"
#include "libraries/LibraryEnvironment.h"

// The fixed flags start clear, so these colours follow the system until a flag is set.
CLibraryViewStyle::CLibraryViewStyle()
    : m_nLabelLines(GetLibraryEnvironment().nLabelLines), m_crHighlight(::GetSysColor(COLOR_HIGHLIGHT)),
      m_crHighlightText(::GetSysColor(COLOR_HIGHLIGHTTEXT)), m_crButtonFace(::GetSysColor(COLOR_BTNFACE)),
      m_crButtonHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)), m_crButtonShadow(::GetSysColor(COLOR_BTNSHADOW))
{}

void CLibraryViewStyle::UpdateSystemColors()
{
    if (!m_bHighlightFixed)
        m_crHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    if (!m_bHighlightTextFixed)
        m_crHighlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    if (!m_bButtonFaceFixed)
        m_crButtonFace = ::GetSysColor(COLOR_BTNFACE);
    if (!m_bButtonHighlightFixed)
        m_crButtonHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (!m_bButtonShadowFixed)
        m_crButtonShadow = ::GetSysColor(COLOR_BTNSHADOW);
}

BOOL CreateLibraryFont(CFont& font, LPCSTR lpszFace, int nTenths)
{
    const ScreenDC screen;
    // 720 is 72 points per inch times ten: 80 tenths at 96 dpi gives 10.67, which MulDiv rounds to
    // 11. The minus sign asks for character height, not cell height.
    const int nHeight = -::MulDiv(nTenths, ::GetDeviceCaps(screen.hdc, LOGPIXELSY), 720);
    return font.CreateFont(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, lpszFace);
}
