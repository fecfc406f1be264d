// The forty named colours that every colour chooser of the program offers,
// in eight columns, and the set-up of the kit's colour push buttons with
// them.
#pragma once

#include <windows.h>

#include <memory>

class CPalette;
class CKitColorButton;
class CKitColorMenuButton;

struct NamedColor {
    COLORREF color;
    LPCSTR name;
};

constexpr int kNamedColorCount = 40;
constexpr int kNamedColorColumns = 8;
extern const NamedColor NamedColorTable[kNamedColorCount];

// The program's one palette of the named colours, made on the first call
// (which also gives the kit's colour bars the names for their tooltips) and
// kept until the program ends.
CPalette* GetNamedPalette();

// A dialog's colour push button: the named palette in eight columns and the
// "&More colors..." button.
void SetupColorButton(CKitColorButton& button);

// The colour menu button of a toolbar for command nID: the title as its
// text, the named palette in eight columns, "&More colors...", and a
// palette that tears off as the floating palette of the command. With an
// automatic colour other than -2 the automatic button shows it as swatch,
// labelled lpszAutoLabel ("Automatic..." when null). The caller hands a copy
// to a toolbar.
std::unique_ptr<CKitColorMenuButton> CreateColorMenuButton(UINT nID, LPCSTR lpszTitle, COLORREF crAutomatic,
                                                           LPCSTR lpszAutoLabel);
