// CKitMenuImages: the pictures that menu items show beside their commands,
// taken from toolbar resources (the image of a command on its toolbar).
// Popups of the menu bar and context menus get them just before they open.
#pragma once

#include <windows.h>

class CKitMenuImages {
public:
    // Adds the images of toolbar resource nIDToolBarResource (its bitmap has
    // the same id); a command that has one already keeps it. FALSE when the
    // resource cannot be read or its bitmap is missing. The pictures are
    // made when one is first asked for.
    static BOOL AddToolBarImages(UINT nIDToolBarResource);
    // The picture of a command, or null.
    static HBITMAP GetImage(UINT nID);
    // Puts the pictures into the items of hMenu and its popups: in a menu
    // where a command has one, every item gets a place of the pictures' size
    // (HBMMENU_CALLBACK; the owner of the open menu has them drawn).
    static void Apply(HMENU hMenu);
    static void CleanUp();
    // Every command back to its default image: the registry is emptied and
    // filled again from the toolbar resources it was filled from.
    static void ResetToDefaults();
};
