// CResizeImageDlg: "Resize Image", the new size of the picture or a crop to
// the selection. The colour depth list stays hidden: the depth is kept.
#pragma once

#include "dialogs/HelpDialog.h"

class CResizeImageDlg : public CHelpDialog {
public:
    explicit CResizeImageDlg(CWnd* pParent = nullptr);

    void SetImageFormat(int nWidth, int nHeight, int nBitsPerPixel);
    int GetBitsPerPixel() const;

    int m_nHeight = 0;
    int m_nWidth = 0;
    BOOL m_bCrop = FALSE;
    int m_nDepthIndex = 3;
    BOOL m_bCropAllowed = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void EnableSizeFields();
};
