// The format protocol's message sizes and the colours of the format
// toolbar's colour buttons.
#include "editing/FormatButtonColors.h"
#include "editing/FormatProtocol.h"
#include "framework/WinApp.h"

namespace {

// The main window's button colours; none while there is no main window or
// it keeps none.
CFormatButtonColors* MainWindowButtonColors()
{
    auto* pOwner = dynamic_cast<IFormatButtonColorsOwner*>(AfxGetMainWnd());
    return pOwner != nullptr ? &pOwner->GetFormatButtonColors() : nullptr;
}

} // namespace

size_t GetFormatMessageSize(UINT nCode)
{
    switch (nCode) {
    case FCN_RETURNFOCUS:
        return sizeof(NMHDR);
    case FCN_SETTEXTFORMAT:
    case FCN_GETTEXTFORMAT:
        return sizeof(NMFORMATTEXT);
    case FCN_SETSHAPEFORMAT:
    case FCN_GETSHAPEFORMAT:
        return sizeof(NMFORMATSHAPE);
    case FCN_SETZOOM:
    case FCN_GETZOOM:
    case FCN_GETZOOMLEVELS:
        return sizeof(NMFORMATZOOM);
    case FCN_GETTOOLSTATE:
        return sizeof(NMFORMATTOOLSTATE);
    case FCN_GETSELECTIONRECT:
        return sizeof(NMFORMATSELRECT);
    default:
        return 0;
    }
}

COLORREF GetFormatButtonColor(UINT nCommandId)
{
    const CFormatButtonColors* pColors = MainWindowButtonColors();
    return pColors != nullptr ? pColors->Get(nCommandId) : static_cast<COLORREF>(-1);
}

void SetFormatButtonColor(UINT nCommandId, COLORREF color)
{
    if (CFormatButtonColors* pColors = MainWindowButtonColors())
        pColors->Set(nCommandId, color);
}

