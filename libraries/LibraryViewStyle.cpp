#include "libraries/LibraryViewStyle.h"

#include "libraries/LibraryEnvironment.h"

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
