// CFormatButtonColors: the colour that each colour button of the format
// toolbars shows, which its command applies. The application's main window
// keeps one set for all its views and toolbars (IFormatButtonColorsOwner);
// GetFormatButtonColor and SetFormatButtonColor reach it from the
// controller and the toolbars.
#pragma once

#include <windows.h>

#include <map>

class CFormatButtonColors {
public:
    // (COLORREF)-1 while no colour was chosen for the command.
    COLORREF Get(UINT nCommandId) const
    {
        const auto it = m_colors.find(nCommandId);
        return it == m_colors.end() ? static_cast<COLORREF>(-1) : it->second;
    }
    void Set(UINT nCommandId, COLORREF color) { m_colors[nCommandId] = color; }

private:
    std::map<UINT, COLORREF> m_colors;
};

// A main window that keeps the button colours.
class IFormatButtonColorsOwner {
public:
    virtual ~IFormatButtonColorsOwner() = default;
    virtual CFormatButtonColors& GetFormatButtonColors() = 0;
};
