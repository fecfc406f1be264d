// CObjectPropertiesDialog: the properties dialog of an embedded object in a
// diagram. Its scale resizes the object's component about its top-left
// corner.
#pragma once

#include "framework/OlePropertiesDialog.h"

class CObjectPropertiesDialog : public COlePropertiesDialog {
public:
    using COlePropertiesDialog::COlePropertiesDialog;

    // -1 changes nothing; otherwise the owning component's width and height
    // become the scale's percentage of what they are (after a refresh of the
    // item when the scale counts from the original size).
    BOOL OnApplyScale(COleClientItem* pItem, int nCurrentScale, BOOL bRelativeToOrig) override;
};
