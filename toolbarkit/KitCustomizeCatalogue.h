// CKitCustomizeCatalogue: what a toolbar sees of the Customize sheet's
// command catalogue. A bar adds the buttons of its toolbar resource as a
// category, then hands the catalogue the special buttons (boxes, palettes,
// colour and menu buttons) that stand on it in place of plain ones, so that
// a command dragged from the catalogue arrives as that special button.
#pragma once

#include <windows.h>

class CKitToolbarButton;

class CKitCustomizeCatalogue {
public:
    virtual ~CKitCustomizeCatalogue() = default;
    // Adds every button of toolbar resource nIDResource to the category;
    // FALSE when the resource cannot be found or read.
    virtual BOOL AddToolBar(LPCSTR lpszCategory, UINT nIDResource) = 0;
    // Every entry of command nID, in every category, becomes a copy of the
    // button.
    virtual void ReplaceButton(UINT nID, const CKitToolbarButton& button) = 0;
};
