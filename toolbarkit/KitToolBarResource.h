// CKitToolBarResource: the contents of a toolbar resource (resource type 241):
// WORD version (1), WORD button width, WORD button height, WORD count, then
// count WORD command ids, 0 standing for a separator. The button images are
// the bitmap with the same id, one image per non-separator, left to right.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#define RT_KIT_TOOLBAR MAKEINTRESOURCEA(241)

class CKitToolBarResource {
public:
    WORD m_wVersion = 0;
    WORD m_wWidth = 0;
    WORD m_wHeight = 0;
    // The command of each item, 0 for a separator.
    std::vector<UINT> m_items;

    // Reads the resource bytes; FALSE (and nothing kept) when they are
    // truncated, of another version, or name more items than they hold.
    BOOL Parse(const void* pData, DWORD cbSize);
    // Finds and reads resource nIDResource of the program's resources.
    BOOL Load(UINT nIDResource);

    // The number of images the bitmap must hold: the non-separators.
    int GetImageCount() const;
    // The button images of the loaded resource from bitmap nIDResource, the
    // light grey of the bitmap transparent; null when the bitmap is missing
    // or holds fewer images than the buttons. The caller destroys the list.
    HIMAGELIST CreateImageList(UINT nIDResource) const;
};
