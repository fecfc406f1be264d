/*
 * Holds the colour table and turns it into one shared palette and ready-made colour buttons. Both
 * button functions ask GetNamedPalette for the palette, so setting up the first button also builds
 * it and registers the colour names. Table size and column count belong together: 40 colours in 8
 * columns fill 5 rows.
 */
#include "toolbars/NamedColors.h"

#include <vector>

#include "framework/Palette.h"
#include "framework/String.h"
#include "resources/resource.h"
#include "toolbarkit/KitColorBar.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbarkit/KitColorMenuButton.h"

// A row's position is its index in the palette. The array size is fixed by kNamedColorCount, so a
// row removed without lowering the count still compiles and leaves a black entry with a null name
// at the end.
const NamedColor NamedColorTable[kNamedColorCount] = {
    {RGB(0, 0, 0), "Black"},
    {RGB(165, 42, 0), "Brown"},
    {RGB(0, 64, 64), "Dark Olive Green"},
    {RGB(0, 85, 0), "Dark Green"},
    {RGB(0, 0, 94), "Dark Teal"},
    {RGB(0, 0, 139), "Dark Blue"},
    {RGB(75, 0, 130), "Indigo"},
    {RGB(40, 40, 40), "Gray-80%"},
    {RGB(139, 0, 0), "Dark Red"},
    {RGB(255, 104, 32), "Orange"},
    {RGB(139, 139, 0), "Dark Yellow"},
    {RGB(0, 147, 0), "Green"},
    {RGB(56, 142, 142), "Teal"},
    {RGB(0, 0, 255), "Blue"},
    {RGB(123, 123, 192), "Blue-Gray"},
    {RGB(102, 102, 102), "Gray-50%"},
    {RGB(255, 0, 0), "Red"},
    {RGB(255, 173, 91), "Light Orange"},
    {RGB(50, 205, 50), "Lime"},
    {RGB(60, 179, 113), "Sea Green"},
    {RGB(51, 204, 204), "Aqua"},
    {RGB(125, 158, 192), "Light Blue"},
    {RGB(128, 0, 128), "Violet"},
    {RGB(127, 127, 127), "Gray-40%"},
    {RGB(255, 192, 203), "Pink"},
    {RGB(255, 215, 0), "Gold"},
    {RGB(255, 255, 0), "Yellow"},
    {RGB(0, 255, 0), "Bright Green"},
    {RGB(0, 255, 255), "Turquoise"},
    {RGB(0, 204, 255), "Sky Blue"},
    {RGB(234, 128, 102), "Plum"},
    {RGB(192, 192, 192), "Gray-25%"},
    {RGB(255, 228, 225), "Rose"},
    {RGB(255, 254, 153), "Tan"},
    {RGB(255, 255, 224), "Light Yellow"},
    {RGB(204, 255, 204), "Light Green "}, // the name ends with a space
    {RGB(204, 255, 255), "Light Turquoise"},
    {RGB(153, 204, 255), "Pale Blue"},
    {RGB(204, 153, 255), "Lavender"},
    {RGB(255, 255, 255), "White"},
};

// Returns null when the palette cannot be created. Nothing is remembered in that case, so the next
// call tries again.
CPalette* GetNamedPalette()
{
    static CPalette* palette = nullptr; // kept until the program ends
    if (palette != nullptr)
        return palette;
    // LOGPALETTE already contains one entry, so room for 39 more is added: 8 + 39 * 4 = 164 bytes.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + (kNamedColorCount - 1) * sizeof(PALETTEENTRY));
    LOGPALETTE* pLog = reinterpret_cast<LOGPALETTE*>(block.data());
    // The version value that Windows requires in a LOGPALETTE.
    pLog->palVersion = 0x300;
    pLog->palNumEntries = kNamedColorCount;
    for (int i = 0; i < kNamedColorCount; ++i) {
        const COLORREF c = NamedColorTable[i].color;
        pLog->palPalEntry[i].peRed = GetRValue(c);
        pLog->palPalEntry[i].peGreen = GetGValue(c);
        pLog->palPalEntry[i].peBlue = GetBValue(c);
        pLog->palPalEntry[i].peFlags = 0;
        // Registered by colour value and before the palette is created, so the names are set even
        // if creation fails.
        CKitColorBar::SetColorName(c, NamedColorTable[i].name);
    }
    CPalette* pNew = new CPalette;
    if (!pNew->CreatePalette(pLog)) {
        delete pNew;
        return nullptr;
    }
    // Stored only after creation succeeded, so the static never holds a palette without a handle.
    palette = pNew;
    return palette;
}

void SetupColorButton(CKitColorButton& button)
{
    CString more;
    more.LoadString(IDS_COLOR_MORE);
    button.EnableOtherButton(more);
    button.SetColumnsNumber(kNamedColorColumns);
    button.SetPalette(GetNamedPalette());
}

std::unique_ptr<CKitColorMenuButton> CreateColorMenuButton(UINT nID, LPCSTR lpszTitle, COLORREF crAutomatic,
                                                           LPCSTR lpszAutoLabel)
{
    // The palette may be null here if it could not be created; it is passed on as it is.
    auto pButton = std::make_unique<CKitColorMenuButton>(nID, lpszTitle, GetNamedPalette());
    CString label;
    // COLORREF is unsigned, so -2 has to be cast to compare equal; as a COLORREF it is 0xFFFFFFFE,
    // which no RGB value can be.
    if (crAutomatic != static_cast<COLORREF>(-2)) {
        if (lpszAutoLabel == nullptr)
            label.LoadString(IDS_COLOR_AUTOMATIC);
        // The cast gives both branches the type LPCSTR, so a caller's label is passed on without
        // being copied into a CString.
        pButton->EnableAutomaticButton(lpszAutoLabel != nullptr ? lpszAutoLabel : static_cast<LPCSTR>(label),
                                       crAutomatic);
    }
    label.LoadString(IDS_COLOR_MORE);
    pButton->EnableOtherButton(label);
    pButton->SetColumnsNumber(kNamedColorColumns);
    pButton->EnableTearOff(nID);
    return pButton;
}
