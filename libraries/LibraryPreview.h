// CLibraryPreview: the icons of a library file in the Open Library dialog,
// before the user opens it. An item view that always shows icons only, with
// no labels, frames or highlight. It has no tab window: its library is only
// looked at, so it takes no drops, renames or item changes; its context menu
// offers what it can do itself (copy) and acts on its own items.
#pragma once

#include "libraries/LibraryItemView.h"

class CMenu;

class CLibraryPreview : public CLibraryItemView {
public:
    CRect GetItemRect(int nIndex, int nPart) const override;

    void OnPaint();
    void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()

protected:
    int Layout() const override { return 1; }
};
