// Texts for the tests, and a screen-compatible memory DC with a known font.
#pragma once

#include <cstring>

#include "ShapeTestSupport.h"
#include "framework/Font.h"
#include "model/PropertyIds.h"
#include "shapes/TextComponent.h"

// A text in the rectangle (no sizing), held by the test.
inline CTextComponent* NewText(const char* pszText, RECT rect, LONG multiline = 0, LONG wordbreak = 0)
{
    CTextComponent* pText = NewHeld<CTextComponent>();
    pText->SetText(pszText);
    pText->SetRect(rect);
    pText->SetLongValue(PROPID_MULTILINE, multiline);
    pText->SetLongValue(PROPID_WORDBREAK, wordbreak);
    pText->UpdateBounds(nullptr, FALSE);
    return pText;
}

// A memory DC (MM_TEXT) with "Arial" at 20 logical units selected.
class CArialDC {
public:
    CArialDC()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        m_pOld = m_dc.SelectObject(&m_font);
    }
    ~CArialDC() { m_dc.SelectObject(m_pOld); }
    CArialDC(const CArialDC&) = delete;
    CArialDC& operator=(const CArialDC&) = delete;
    CDC* DC() { return &m_dc; }
    LONG Width(const char* psz) { return m_dc.GetTextExtent(psz, static_cast<int>(std::strlen(psz))).cx; }

private:
    CDC m_dc;
    CFont m_font;
    CFont* m_pOld = nullptr;
};

// The lines of a table as (start, length) pairs.
inline std::vector<std::pair<int, int>> LinesOf(const CTextLineTable& table)
{
    std::vector<std::pair<int, int>> lines;
    for (int i = 0; i < table.GetCount(); ++i)
        lines.emplace_back(table.GetLineStart(i), table.GetLineLength(i));
    return lines;
}
