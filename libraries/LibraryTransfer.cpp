/*
 * Turns clipboard or drag data into library items and offers an item as such data again.
 * MakeLibraryItemFromData picks one format, in the order diagram, text, bitmap, and its reader
 * builds the item, names it and attaches the data it came from. Diagram data is read into
 * components, and MakeLibraryItemFromComponents draws their icon; it attaches no data itself,
 * which is left to its caller. Data that cannot be read gives a null item.
 */
#include "libraries/LibraryTransfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editing/DiagramRecords.h"
#include "framework/Archive.h"
#include "framework/Bitmap.h"
#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/GlobalBlock.h"
#include "framework/MemFile.h"
#include "framework/MemoryDC.h"
#include "framework/OwnedHandle.h"
#include "framework/OleDataObject.h"
#include "framework/OleDataSource.h"
#include "framework/Resource.h"
#include "framework/WaitCursor.h"
#include "images/PictureDib.h"
#include "libraries/LibraryEnvironment.h"
#include "libraries/LibraryItem.h"
#include "model/ComponentText.h"
#include "resources/res_libraries.h"

namespace {

HGLOBAL GlobalFromBytes(const std::vector<BYTE>& bytes)
{
    // A movable block of size 0 would be created discarded and could not be locked, so empty input
    // gets one byte. The caller owns the handle and must free it.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.empty() ? 1 : bytes.size());
    if (!h)
        return nullptr;
    void* p = ::GlobalLock(h);
    if (!p) {
        ::GlobalFree(h);
        return nullptr;
    }
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

// The text item's icon is the program's icon resource of a page of text.
void SetTextItemIcon(CLibraryItem& item)
{
    const CIconHandle icon(static_cast<HICON>(
        ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_LIBRARY_TEXT_ITEM), IMAGE_ICON, 0, 0, 0)));
    // If the icon cannot be loaded, the item is still made, just without this picture.
    if (!icon)
        return;
    item.SetIcon(icon.Get());
}

std::unique_ptr<CLibraryItem> ItemFromDiagramData(COleDataObject* pData, CLIPFORMAT cfDiagram)
{
    std::unique_ptr<CFile> pFile(pData->GetFileData(cfDiagram));
    if (!pFile)
        return nullptr;
    const DWORD nLength = pFile->GetLength();
    std::vector<BYTE> bytes(nLength);
    pFile->SeekToBegin();
    // A short read refuses the data, so a half-filled buffer is never taken for records.
    if (nLength && pFile->Read(bytes.data(), nLength) != nLength)
        return nullptr;
    return MakeLibraryItemFromDiagramBytes(std::move(bytes), cfDiagram);
}

} // namespace

std::unique_ptr<CLibraryItem> MakeLibraryItemFromDiagramBytes(std::vector<BYTE> bytes, UINT cfDiagram)
{
    const UINT nLength = static_cast<UINT>(bytes.size());
    CComponentList partners, components;
    std::unique_ptr<CLibraryItem> pItem;
    try {
        CMemFile source(bytes.data(), nLength);
        CArchive ar(&source, CArchive::load);
        LONG x = 0, y = 0;
        ar >> x >> y;
        // The stream holds two numbers, then the partners, then the components, which are read
        // against the partners. The rewrite below has to keep this order.
        ReadComponentRecords(ar, &partners);
        ReadComponentRecords(ar, &components, &partners);
        ar.Close();
        // Only a single component is renamed, and then the records are written anew so that the
        // stored data carries the type name too. With several components the bytes stay as they
        // came.
        if (components.GetSize() == 1) {
            // A single symbol keeps its name as its type in the library.
            components[0]->SetTypeName(GetComponentNameText(components[0]));
            CMemFile rewritten(4096);
            CArchive out(&rewritten, CArchive::store);
            out << x << y;
            WriteComponentRecords(out, &partners, nullptr);
            WriteComponentRecords(out, &components, nullptr);
            out.Close();
            // Resized to the new length first, so that nothing of the old records is left at the
            // end.
            bytes.assign(rewritten.GetLength(), 0);
            rewritten.SeekToBegin();
            if (!bytes.empty())
                rewritten.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        }
        pItem = MakeLibraryItemFromComponents(&components);
    } catch (CException* e) {
        // An error while reading, rewriting or drawing ends here and becomes a null item.
        e->Delete();
        pItem.reset();
    }
    // Released outside the try block, so this happens after an error too, and only once the icon
    // has been drawn from the components.
    ReleaseReadComponents(&components);
    ReleaseReadComponents(&partners);
    if (!pItem)
        return nullptr;
    HGLOBAL h = GlobalFromBytes(bytes);
    if (!h)
        return nullptr;
    // The block stays this function's own and is freed after the call, as in ItemFromText and
    // ItemFromDib.
    pItem->AddClipboardData(cfDiagram, h);
    ::GlobalFree(h);
    return pItem;
}

namespace {

std::unique_ptr<CLibraryItem> ItemFromText(COleDataObject* pData)
{
    HGLOBAL h = pData->GetGlobalData(CF_TEXT);
    if (!h)
        return nullptr;
    std::unique_ptr<CLibraryItem> pItem;
    {
        CGlobalLock lock(h);
        const BYTE* pText = static_cast<const BYTE*>(lock.Data());
        if (pText) {
            pItem = std::make_unique<CLibraryItem>(WORD(CF_TEXT));
            // The size passed is that of the memory block, which may be larger than the text in
            // it.
            pItem->SetName(LibraryNameFromText(pText, lock.Size()));
        }
    }
    if (pItem) {
        SetTextItemIcon(*pItem);
        pItem->AddClipboardData(CF_TEXT, h);
    }
    ::GlobalFree(h);
    return pItem;
}

std::unique_ptr<CLibraryItem> ItemFromDib(COleDataObject* pData, int nIconSize)
{
    HGLOBAL h = pData->GetGlobalData(CF_DIB);
    if (!h)
        return nullptr;
    std::unique_ptr<CLibraryItem> pItem;
    {
        CGlobalLock lock(h);
        const BYTE* pDib = static_cast<const BYTE*>(lock.Data());
        std::vector<BYTE> file;
        // The editor's reader: header size, masks, compression and the
        // image size are taken from the data and bounded by it.
        if (pDib && BuildBmpFileImage(pDib, lock.Size(), &file)) {
            CMemFile memFile(file.data(), static_cast<UINT>(file.size()));
            CPictureDib picture;
            // The item is made only once the picture has been read, so a damaged bitmap gives null
            // and no data is attached.
            if (picture.ReadBmp(&memFile)) {
                pItem = std::make_unique<CLibraryItem>(WORD(CF_DIB));
                pItem->SetName("Bitmap");
                pItem->SetIconFromPicture(&picture, nIconSize);
            }
        }
    }
    if (pItem)
        pItem->AddClipboardData(CF_DIB, h);
    ::GlobalFree(h);
    return pItem;
}

} // namespace

CString LibraryNameFromText(const BYTE* pText, SIZE_T nSize)
{
    CString strName;
    // The name ends at the first zero byte, at 64 bytes or at the end of the block, whichever
    // comes first, so text without a terminator is not read past its memory.
    const SIZE_T n = std::min<SIZE_T>(nSize, 64);
    for (SIZE_T i = 0; i < n && pText[i] != 0; ++i) {
        const BYTE c = pText[i];
        // Line breaks stay, and other control characters become spaces: a tab between "A" and "B"
        // gives "A B". The byte is unsigned, so characters from 128 up are kept.
        strName += (c == 10 || c == 13 || c >= 32) ? static_cast<char>(c) : ' ';
    }
    return strName;
}

BOOL CanMakeLibraryItemFrom(COleDataObject* pData)
{
    // These are the formats that MakeLibraryItemFromData reads, and the two must be changed
    // together. TRUE says only that a format is present; making the item can still fail.
    return pData->IsDataAvailable(static_cast<CLIPFORMAT>(LibraryDiagramFormat())) ||
           pData->IsDataAvailable(CF_TEXT) || pData->IsDataAvailable(CF_DIB);
}

std::unique_ptr<CLibraryItem> MakeLibraryItemFromData(COleDataObject* pData, int nIconSize)
{
    const CLIPFORMAT cfDiagram = static_cast<CLIPFORMAT>(LibraryDiagramFormat());
    // The first format present decides. Diagram data that cannot be read gives null, and text or a
    // bitmap offered beside it is not tried.
    if (pData->IsDataAvailable(cfDiagram))
        return ItemFromDiagramData(pData, cfDiagram);
    if (pData->IsDataAvailable(CF_TEXT))
        return ItemFromText(pData);
    if (pData->IsDataAvailable(CF_DIB))
        return ItemFromDib(pData, nIconSize);
    return nullptr;
}

std::unique_ptr<CLibraryItem> MakeLibraryItemFromComponents(CComponentList* pList)
{
    CWaitCursor wait;
    auto pItem = std::make_unique<CLibraryItem>(static_cast<WORD>(LibraryDiagramFormat()));
    // The first component gives the item its name; an empty list leaves it unnamed.
    if (pList->GetSize() > 0)
        pItem->SetName(GetComponentNameText((*pList)[0]));
    const COLORREF crBackground = GetLibraryEnvironment().crBackground;
    const RECT rcUnion = UnionOfComponentBounds(pList);
    // The clamp and the 2 extra units keep both sides at 2 or more, so even an empty union does
    // not divide by zero below.
    const int nUnionWidth = std::max<LONG>(rcUnion.right - rcUnion.left, 0) + 2;
    const int nUnionHeight = std::max<LONG>(rcUnion.bottom - rcUnion.top, 0) + 2;
    // A drawing larger than the icon is drawn at the icon's size, not drawn
    // larger and shrunk: shrinking drops rows and columns of pixels, and with
    // them the drawing's thin right and bottom edges.
    const int kIconSize = 32;
    // Bounds of 126 x 62 become 128 x 64, the scale is 32 / 128 = 0.25 and the drawing is rendered
    // at 32 x 16. A smaller drawing is rendered at its own size, as the scale stops at 1, and is
    // enlarged only by the final copy.
    const double dScale = std::min(1.0, double(kIconSize) / std::max(nUnionWidth, nUnionHeight));
    // A very thin drawing still gets one pixel, since a bitmap needs both sides.
    const int rw = std::max(1, int(nUnionWidth * dScale)), rh = std::max(1, int(nUnionHeight * dScale));

    CBitmap render, color, mask;
    CreateScreenBitmap(render, rw, rh);
    CreateScreenBitmap(color, 32, 32);
    CBrush background;
    background.CreateSolidBrush(crBackground);
    const HBRUSH hBackground = background;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(dc.m_hDC, render);
        RECT all = {0, 0, rw, rh};
        ::FillRect(dc.m_hDC, &all, hBackground);
        // The mapping set next places the union's corner at 0, 0 and scales it to the bitmap. It
        // has to be undone before the copy below, which counts in pixels of this DC.
        const int nSaved = ::SaveDC(dc.m_hDC);
        ::SetMapMode(dc.m_hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc.m_hDC, nUnionWidth, nUnionHeight, nullptr);
        ::SetViewportExtEx(dc.m_hDC, rw, rh, nullptr);
        ::SetWindowOrgEx(dc.m_hDC, rcUnion.left, rcUnion.top, nullptr);
        dc.m_bPrinting = TRUE;
        for (int i = 0; i < pList->GetSize(); ++i) {
            (*pList)[i]->DrawShadow(&dc);
            (*pList)[i]->Draw(&dc);
        }
        dc.m_bPrinting = FALSE;
        ::RestoreDC(dc.m_hDC, nSaved);

        // Into 32 x 32, centred, keeping the aspect ratio.
        const MemoryDC iconDC(dc.m_hDC);
        const HDC hIcon = iconDC.hdc;
        HGDIOBJ hOldIcon = ::SelectObject(hIcon, color);
        RECT icon = {0, 0, 32, 32};
        ::FillRect(hIcon, &icon, hBackground);
        // The longer side fills the icon and the other follows: 32 x 16 gives dh = 32 * 16 / 32 =
        // 16, drawn from y = 8.
        int dw = 32, dh = 32;
        if (rw > rh)
            dh = 32 * rh / rw;
        else if (rh > rw)
            dw = 32 * rw / rh;
        ::SetStretchBltMode(hIcon, HALFTONE);
        ::SetBrushOrgEx(hIcon, 0, 0, nullptr);
        ::StretchBlt(hIcon, (32 - dw) / 2, (32 - dh) / 2, dw, dh, dc.m_hDC, 0, 0, rw, rh, SRCCOPY);
        // The mask: the background colour is transparent.
        mask.CreateBitmap(32, 32, 1, 1, nullptr);
        {
            // Copying from colour to monochrome turns pixels of the source DC's background colour
            // into 1 and others into 0. Parts of the drawing in exactly that colour therefore
            // become transparent as well.
            const MemoryDC maskDC(dc.m_hDC);
            const HDC hMask = maskDC.hdc;
            HGDIOBJ hOldMask = ::SelectObject(hMask, mask);
            ::SetBkColor(hIcon, crBackground);
            ::BitBlt(hMask, 0, 0, 32, 32, hIcon, 0, 0, SRCCOPY);
            ::SelectObject(hMask, hOldMask);
        }
        ::SelectObject(hIcon, hOldIcon);
        ::SelectObject(dc.m_hDC, hOld);
    }
    // Both bitmaps have been taken out of their DCs by now, so the item can select them into its
    // own.
    pItem->SetIconBitmaps(&color, &mask);
    return pItem;
}

void OfferLibraryItem(const CLibraryItem& item, COleDataSource* pSource)
{
    item.CacheSelf(pSource);
    item.CacheFormats(pSource);
}
