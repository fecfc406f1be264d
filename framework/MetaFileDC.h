// CMetaFileDC: records drawing into an enhanced metafile. The recording DC
// is the output DC; queries go to the attribute DC, which is the metafile DC
// itself unless the caller sets another (a screen DC prepared like the view)
// with SetAttribDC. The caller keeps that attribute DC alive and frees it.
#pragma once

#include "framework/DC.h"

class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC() = default;
    // Deletes a metafile still being recorded.
    ~CMetaFileDC() override;

    // pDCRef: the reference device (the screen when null); lpBounds in
    // .01-millimetre units or null; lpszDescription: "app\0title\0\0" or null.
    BOOL CreateEnhanced(CDC* pDCRef, LPCSTR lpszFileName, LPCRECT lpBounds, LPCSTR lpszDescription);
    // Ends the recording; the caller owns the metafile (DeleteEnhMetaFile).
    HENHMETAFILE CloseEnhanced();
};
