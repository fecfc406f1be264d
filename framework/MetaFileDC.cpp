/*
 * Records drawing into an enhanced metafile through a CDC: CreateEnhanced starts a recording,
 * CloseEnhanced ends it and hands over the handle, and the destructor discards one still open.
 */
#include "framework/MetaFileDC.h"

IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CMetaFileDC::~CMetaFileDC()
{
    if (m_hDC != nullptr) {
        HENHMETAFILE hEmf = CloseEnhanced();
        if (hEmf != nullptr)
            ::DeleteEnhMetaFile(hEmf);
    }
}

BOOL CMetaFileDC::CreateEnhanced(CDC* pDCRef, LPCSTR lpszFileName, LPCRECT lpBounds, LPCSTR lpszDescription)
{
    HDC hDC = ::CreateEnhMetaFileA(pDCRef != nullptr ? pDCRef->m_hAttribDC : nullptr, lpszFileName, lpBounds,
                                   lpszDescription);
    if (hDC == nullptr)
        return FALSE;
    // The old recording is dropped only once the new DC exists, so a failed create leaves it
    // running.
    if (m_hDC != nullptr) {
        HENHMETAFILE hOld = CloseEnhanced();
        if (hOld != nullptr)
            ::DeleteEnhMetaFile(hOld);
    }
    return Attach(hDC);
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (m_hDC == nullptr)
        return nullptr;
    return ::CloseEnhMetaFile(Detach());
}
