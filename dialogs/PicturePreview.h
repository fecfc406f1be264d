// CPicturePreview: the picture of the file selected in the Open dialog,
// drawn into the dialog's preview area. Reading is bounded: a file larger
// than the preview accepts, or one that does not decode within the time
// allowed, shows nothing, as does a file that fails to load.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/Rect.h"
#include "images/Dib.h"

class CDC;

class CPicturePreview {
public:
    // Files up to this size are read for a preview.
    static const DWORD kMaxFileBytes = 16u << 20;
    // A picture that takes longer to decode is left out.
    static const DWORD kMaxDecodeMs = 2000;

    explicit CPicturePreview(BOOL bScaleToFit = FALSE) : m_bScaleToFit(bScaleToFit) {}
    virtual ~CPicturePreview() = default;

    virtual void SetPicture(CDib* pDib);
    // An empty path, a folder, a missing, oversized or unreadable file
    // empties the preview.
    virtual void LoadFile(LPCSTR lpszPath);
    virtual void Draw(CDC* pDC, int x, int y, int cx, int cy);
    // The picture's rectangle within an area of areaW by areaH, centred,
    // shrunk to fit (or scaled to fit with the flag).
    virtual CRect GetFitRect(int w, int h, int areaW, int areaH) const;

    BOOL IsLoaded() const { return m_bLoaded; }
    const CDib& GetPicture() const { return m_dib; }

    // How long decodes may take; tests shorten it.
    DWORD m_dwMaxDecodeMs = kMaxDecodeMs;

protected:
    BOOL m_bScaleToFit;
    CDib m_dib;
    BOOL m_bLoaded = FALSE;
};
