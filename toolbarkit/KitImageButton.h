// CKitImageButton: the kit's push button that shows a picture on a raised
// face. The picture is a bitmap resource loaded with the system's 3-D colour
// mapping, so that its greys take the button colours; a second bitmap may
// serve while the mouse is over the button. Clicks reach the parent as any
// push button's do.
#pragma once

#include "framework/Bitmap.h"
#include "framework/Button.h"

class CKitImageButton : public CButton {
public:
    CKitImageButton() = default;

    // Loads the picture (and the hot picture, 0 for none) from the program's
    // resources; FALSE when the picture is missing.
    BOOL SetImage(UINT uiBmpResId, UINT uiBmpHotResId = 0);
    HBITMAP GetImage() const { return static_cast<HBITMAP>(m_image.GetSafeHandle()); }
    // The picture's size, (0, 0) without one.
    SIZE GetImageSize() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC hdc);

    CBitmap m_image;
    CBitmap m_hotImage;
    BOOL m_bHot = FALSE;
};
