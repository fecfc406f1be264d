// CBitmap: device-dependent bitmaps, from resources or made in memory.
#pragma once

#include "framework/GdiObject.h"

class CDC;

// Adds no data of its own: the creating calls hand a new GDI handle to Attach, and the others work
// on m_hObject.
class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap)
    {
        // The cast is unchecked, so the handle must really be that of a bitmap.
        return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // From the module that holds the named bitmap.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // The number travels in the pointer argument itself, so the name overload must not read it as
    // text.
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
    // A null module makes Windows look among its own predefined bitmaps, the OBM_ values.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A DIB section, whose bits the caller reaches through *ppBits.
    BOOL CreateDIBSection(HDC hDC, const BITMAPINFO* pInfo, UINT nUsage, void** ppBits)
    {
        // With no file mapping given, the system allocates the memory for the bits and frees it
        // when the bitmap is deleted.
        return Attach(::CreateDIBSection(hDC, pInfo, nUsage, ppBits, nullptr, 0));
    }
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);

    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits)
    {
        return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
    }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
    {
        return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(dwCount), lpBits));
    }
    SIZE SetBitmapDimension(int nWidth, int nHeight)
    {
        // Receives the previous dimensions, in tenths of a millimetre; they do not affect the
        // pixel size. It stays 0 by 0 if the call fails.
        SIZE size = {};
        ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), nWidth, nHeight, &size);
        return size;
    }
    SIZE GetBitmapDimension() const
    {
        SIZE size = {};
        ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
        return size;
    }
};
