// CLibraryItem: one entry of a symbol library: a name, a description, a
// two-picture icon (colour, and a 1-bit mask whose 1 pixels are transparent)
// and any number of data blocks, each stored under a clipboard format. The
// blocks are what the item hands to a diagram when it is dropped or pasted;
// the item never looks inside them.
//
// In the library file an item is a record of five part positions (name,
// description, colour icon, mask icon, info); a part at position 0 has to be
// written at the next save. In memory (copies, the clipboard) it has a
// serialised form of its own (Serialize).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "framework/Object.h"
#include "framework/OwnedHandle.h"
#include "framework/Rgn.h"
#include "framework/String.h"

class CArchive;
class CBitmap;
class CDC;
class CFile;
class COleDataSource;
class CPictureDib;
struct CLibraryReadBudget;

// The data block by which a library recognises its own header item.
extern const char kLibraryHeaderFormat[];
// The private diagram format's registered name.
extern const char kLibraryDiagramFormat[];
// This run's registration of the private diagram format.
UINT LibraryDiagramFormat();

class CLibraryItem : public CObject {
    DECLARE_SERIAL(CLibraryItem)
public:
    enum PartIndex { partName, partDescription, partColorIcon, partMaskIcon, partInfo, partCount };

    CLibraryItem();
    explicit CLibraryItem(WORD nItemFormat);
    ~CLibraryItem() override;
    CLibraryItem(const CLibraryItem&) = delete;
    CLibraryItem& operator=(const CLibraryItem&) = delete;

    // The memory form: schema, format ids, format names, block sizes, the
    // blocks, name, description, colour and mask pictures.
    void Serialize(CArchive& ar) override;

    // Appends the parts whose position is 0, then a new five-position record;
    // answers the record's position.
    DWORD WriteParts(CFile* pFile);
    // Reads the record at the file's current position and every part it
    // names, for a file of that version. pBudget (may be null) bounds the
    // raw bytes unpacked.
    void ReadParts(CFile* pFile, DWORD nVersion, CLibraryReadBudget* pBudget = nullptr);

    BOOL IsModified() const;
    void ResetOffsets();
    DWORD GetPartPosition(int nPart) const { return m_parts[nPart]; }

    const CString& GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName);
    const CString& GetDescription() const { return m_strDescription; }
    WORD GetItemFormat() const { return m_nItemFormat; }
    void SetItemFormat(WORD nFormat) { m_nItemFormat = nFormat; }

    // Blocks.
    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    DWORD GetBlockSize(int i) const { return static_cast<DWORD>(m_blocks[i].size()); }
    const BYTE* GetBlockData(int i) const { return m_blocks[i].data(); }
    DWORD GetFormatId(int i) const { return m_formatIds[i]; }
    const CString& GetFormatName(int i) const { return m_formatNames[i]; }
    // A copy of the whole memory of the handle under the format.
    void AddClipboardData(UINT nFormat, HGLOBAL hData);
    // Replaces any block of that name by a copy of the bytes (format id 0).
    void AddData(LPCSTR lpszFormatName, const BYTE* pData, DWORD nLength);
    int RemoveData(LPCSTR lpszFormatName);
    int FindFormat(LPCSTR lpszFormatName) const;
    BOOL IsHeaderItem() const;
    // The clipboard format number block i is offered under in this run: its
    // name's registration, else its stored number; 0 when it is not one of
    // the memory formats a data source may offer.
    UINT GetOfferFormat(int i) const;

    // Offering to a data source: the item's own form under the item format,
    // then each block under its format (a later entry of one format replaces
    // an earlier one).
    BOOL CacheSelf(COleDataSource* pSource) const;
    BOOL CacheFormat(COleDataSource* pSource, int i) const;
    void CacheFormats(COleDataSource* pSource) const;

    // Icons.
    // Pictures read from a file are decoded when first asked for: a large
    // library opens without making the pictures of items nobody sees.
    CPictureDib* GetColorPicture() const
    {
        DecodeIcons();
        return m_pColor.get();
    }
    CPictureDib* GetMaskPicture() const
    {
        DecodeIcons();
        return m_pMask.get();
    }
    void SetIcon(HICON hIcon);
    void SetIconBitmaps(CBitmap* pColor, CBitmap* pMask);
    void SetIconFromPicture(CPictureDib* pPicture, int nSize);
    // The icon stretched to size x size: a screen-compatible colour bitmap
    // and a monochrome mask (1 where the icon is transparent). FALSE for
    // an item without pictures.
    BOOL GetIconBitmaps(int nSize, CBitmap& color, CBitmap& mask) const;
    // Draws the icon as a size x size square at (x, y).
    void DrawIcon(CDC* pDC, int x, int y, int nSize, BOOL bHighlight);

    // A copy made through the memory form; the copy keeps this item format.
    std::unique_ptr<CLibraryItem> Clone() const;

private:
    void ReadInfo(CFile* pFile, CLibraryReadBudget* pBudget);
    // The item format of a registered format is this run's registration of
    // the block's name that the stored number stood for.
    void MapItemFormat();
    void ClearPictures();
    void RemoveBlock(int i);
    void WriteIcon(CFile* pFile, const CPictureDib* pPicture, const std::vector<BYTE>& stored);
    void DecodeIcons() const;
    // The region of the mask's opaque pixels at its own size, made on first
    // use and kept until the pictures change; none without a mask.
    HRGN ShadowRegion();
    void KeepMaskWithColor() const;

    WORD m_nItemFormat = 1;
    CString m_strName;
    CString m_strDescription;
    mutable std::unique_ptr<CPictureDib> m_pColor;
    mutable std::unique_ptr<CPictureDib> m_pMask;
    // The icon parts as read (one archived picture object each), until the
    // pictures are made from them.
    mutable std::vector<BYTE> m_colorStored;
    mutable std::vector<BYTE> m_maskStored;
    mutable bool m_bIconsPending = false;
    CRgn m_shadow;
    std::vector<DWORD> m_formatIds;
    std::vector<CString> m_formatNames;
    std::vector<std::vector<BYTE>> m_blocks;
    DWORD m_parts[partCount] = {0, 0, 0, 0, 0};
};

// What a library read may still unpack (raw bytes of blocks and icons).
struct CLibraryReadBudget {
    ULONGLONG nLeft;
    // Named in the error of a read beyond the budget.
    CString strFileName;
    // Takes nBytes from the budget or throws the archive's end-of-file.
    void Take(ULONGLONG nBytes);
};

// The picture archived in the bytes of an icon part (none for a null object
// or no bytes); a damaged object, another class or another schema throws
// the archive's exception naming the file.
std::unique_ptr<CPictureDib> ReadLibraryPicture(const std::vector<BYTE>& bytes, LPCSTR lpszFileName);

// The compressed block at the file's position: packed length, raw length,
// packed bytes. Answers exactly the raw bytes, unpacked from the blocks that
// follow (the packed length is skipped); a raw length the rest of the file
// cannot hold, one beyond the budget or data that does not unpack to exactly
// the raw length throws the archive exception endOfFile.
std::vector<BYTE> ReadLibraryBlock(CFile* pFile, CLibraryReadBudget* pBudget);
void WriteLibraryBlock(CFile* pFile, const BYTE* pData, DWORD nLength);
