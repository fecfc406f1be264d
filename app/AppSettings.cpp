// The options' registry section "Settings": its 36 values in the order in
// which they are read and written.
#include <cmath>
#include <cstring>
#include "app/AppOptions.h"
#include "app/RegistryValue.h"
#include "framework/Archive.h"
#include "framework/Exception.h"
#include "framework/MemFile.h"
#include "framework/RegKey.h"
#include "framework/StringArray.h"

namespace {

const char kSettingsSection[] = "Settings";
// The most bytes a string or the library list may take: longer values are
// not ours and are left alone.
const DWORD kMaxString = 4096;
const DWORD kMaxLibraries = 4096;

// The one list of values, for both directions: io reads into the fields or
// writes them.
template <class Options, class IO>
void ExchangeSettings(Options& o, IO& io)
{
    // Options is deduced as const CAppOptions when saving, and IO is the reader or the writer. A
    // new setting needs one line here, and a new kind of value needs a method of the same name in
    // both classes. The strings are the registry names: after a rename, the value stored under the
    // old name is no longer found.
    io.String("GenUserName", o.m_strGenUserName);
    io.Number("GenCreateBackup", o.m_bGenCreateBackup);
    io.Number("MaxMRU", o.m_nMaxMRU);
    io.Number("GenNudge", o.m_nGenNudge);
    // OneLabelPerSymbol has always been written only when GenSelMode was.
    if (io.Number("GenSelMode", o.m_nGenSelMode))
        io.Number("OneLabelPerSymbol", o.m_bOneLabelPerSymbol);
    else
        io.SkippedAfterFailure("OneLabelPerSymbol", o.m_bOneLabelPerSymbol);
    io.Number("FixedGrid", o.m_bFixedGrid);
    io.Number("GridVisible", o.m_bGridVisible);
    io.Number("GridAngleSnap", o.m_bGridAngleSnap);
    io.Number("GridSnapToGrid", o.m_bGridSnapToGrid);
    io.Spacing("GridSpacingX", o.m_gridSpacingX.m_fValue);
    io.Spacing("GridSpacingY", o.m_gridSpacingY.m_fValue);
    io.Number("GridColor", o.m_crGridColor);
    io.Number("RulerHVisible", o.m_bRulerHVisible);
    io.Number("RulerVVisible", o.m_bRulerVVisible);
    io.Units("RulerUnits", o.m_wRulerUnits);
    io.Number("RulerFillColor", o.m_crRulerFillColor);
    io.Number("RulerFontColor", o.m_crRulerFontColor);
    io.Number("RulerFontSize", o.m_nRulerFontSize);
    io.String("RulerFontFaceName", o.m_strRulerFontFaceName);
    io.Number("RulerTrackingColor", o.m_crRulerTrackingColor);
    io.Number("LibLabelLines", o.m_nLibLabelLines);
    io.Number("LibIconBorder", o.m_nLibIconBorder);
    io.Number("LibViewMode", o.m_nLibViewMode);
    io.String("FPathsDiagrams", o.m_strFPathsDiagrams);
    io.String("FPathsTemplates", o.m_strFPathsTemplates);
    io.Libraries("FPathLibraries", o);
    io.Number("ColorPageBkgnd", o.m_crPageBkgnd);
    io.Number("ColorWndBkgnd", o.m_crWndBkgnd);
    io.Number("ColorLibBkgnd", o.m_crLibBkgnd);
    io.Number("ColorLibText", o.m_crLibText);
    io.Number("ColorSelHandles", o.m_crSelHandles);
    io.Number("ColorSlvHandles", o.m_crSlvHandles);
    io.Number("ColorCtrlHandles", o.m_crCtrlHandles);
    io.Number("ColorPageBreaks", o.m_crPageBreaks);
    io.Number("LookXP", o.m_bLookXP);
}

// Takes stored values into the fields one by one, so one bad value does not stop the rest. A value
// that fails its checks leaves its field alone. The key is borrowed, not closed here.
class CSettingsReader {
public:
    explicit CSettingsReader(HKEY hKey) : m_hKey(hKey) {}

    template <class T>
    bool Number(LPCSTR lpszName, T& rField)
    {
        // The bits are copied unchanged, so one method serves BOOL, int and COLORREF; a stored
        // 0xFFFFFFFF becomes -1 in an int field. A field of another size fails to compile.
        static_assert(sizeof(T) == sizeof(DWORD), "settings numbers are 32 bits");
        DWORD dw;
        if (!ReadDword(lpszName, dw))
            return false;
        std::memcpy(&rField, &dw, sizeof(dw));
        return true;
    }
    template <class T>
    void SkippedAfterFailure(LPCSTR lpszName, T& rField)
    {
        // Loading still tries the value when GenSelMode could not be read, so each of the two can
        // be restored without the other.
        Number(lpszName, rField);
    }
    void Units(LPCSTR lpszName, WORD& rUnits)
    {
        // The field has 16 bits and would fail the size check in Number. Only the low word is
        // kept: 0x00010002 gives 2.
        DWORD dw;
        if (ReadDword(lpszName, dw))
            rUnits = LOWORD(dw);
    }
    void Spacing(LPCSTR lpszName, float& rValue)
    {
        // Any length, the float in its first four bytes.
        std::vector<BYTE> data;
        if (!ReadRegistryValue(m_hKey, lpszName, REG_BINARY, kMaxString, data) || data.size() < sizeof(float))
            return;
        float f;
        std::memcpy(&f, data.data(), sizeof(f));
        // A grid of no spacing (or none that is a number) would never end
        // its lines: such a value is not taken.
        if (std::isfinite(f) && f > 0.0f)
            rValue = f;
    }
    void String(LPCSTR lpszName, CString& rValue)
    {
        DWORD dwType = 0;
        // This query only asks whether the value exists. It separates a missing string, which
        // empties the field, from one of the wrong type or too long, which ReadRegistryString
        // refuses and which leaves the field as it was.
        if (::RegQueryValueExA(m_hKey, lpszName, nullptr, &dwType, nullptr, nullptr) != ERROR_SUCCESS) {
            rValue.Empty(); // a missing string empties its option
            return;
        }
        CString str;
        if (ReadRegistryString(m_hKey, lpszName, kMaxString, str))
            rValue = str;
    }
    void Libraries(LPCSTR lpszName, CAppOptions& o)
    {
        // The image replaces the list only if it decodes to at least one folder; otherwise the
        // folders already in the record remain.
        std::vector<BYTE> data;
        if (ReadRegistryValue(m_hKey, lpszName, REG_BINARY, kMaxLibraries, data))
            o.SetLibraryFoldersImage(data.data(), static_cast<UINT>(data.size()));
    }

private:
    bool ReadDword(LPCSTR lpszName, DWORD& dw)
    {
        std::vector<BYTE> data;
        // The size must match exactly: a REG_DWORD value holding only 2 bytes is refused, so the
        // copy below cannot read past the data. dw is set only when the result is true.
        if (!ReadRegistryValue(m_hKey, lpszName, REG_DWORD, sizeof(DWORD), data) || data.size() != sizeof(DWORD))
            return false;
        std::memcpy(&dw, data.data(), sizeof(dw));
        return true;
    }
    HKEY m_hKey;
};

// Stores the fields one by one and goes on after a failure. m_bAllWritten starts TRUE and is never
// set back once a write fails, so a FALSE result can still mean that other values were stored.
class CSettingsWriter {
public:
    explicit CSettingsWriter(HKEY hKey) : m_hKey(hKey) {}

    template <class T>
    bool Number(LPCSTR lpszName, const T& field)
    {
        static_assert(sizeof(T) == sizeof(DWORD), "settings numbers are 32 bits");
        DWORD dw;
        std::memcpy(&dw, &field, sizeof(dw));
        return Write(lpszName, REG_DWORD, &dw, sizeof(dw));
    }
    // Writes nothing, because GenSelMode has just failed; that failure has already cleared
    // m_bAllWritten.
    template <class T>
    void SkippedAfterFailure(LPCSTR, const T&)
    {}
    void Units(LPCSTR lpszName, WORD wUnits)
    {
        // Widened to 32 bits, since ReadDword accepts nothing shorter.
        const DWORD dw = wUnits;
        Write(lpszName, REG_DWORD, &dw, sizeof(dw));
    }
    void Spacing(LPCSTR lpszName, float fValue) { Write(lpszName, REG_BINARY, &fValue, sizeof(fValue)); }
    void String(LPCSTR lpszName, const CString& value)
    {
        // The length includes the terminating null, as REG_SZ expects: "Arial" is stored as 6
        // bytes.
        Write(lpszName, REG_SZ, static_cast<LPCSTR>(value), static_cast<DWORD>(value.GetLength() + 1));
    }
    void Libraries(LPCSTR lpszName, const CAppOptions& o)
    {
        const std::vector<BYTE> image = o.GetLibraryFoldersImage();
        Write(lpszName, REG_BINARY, image.data(), static_cast<DWORD>(image.size()));
    }
    BOOL m_bAllWritten = TRUE;

private:
    bool Write(LPCSTR lpszName, DWORD dwType, const void* pData, DWORD cb)
    {
        const bool bOk =
            ::RegSetValueExA(m_hKey, lpszName, 0, dwType, static_cast<const BYTE*>(pData), cb) == ERROR_SUCCESS;
        if (!bOk)
            m_bAllWritten = FALSE;
        return bOk;
    }
    HKEY m_hKey;
};

} // namespace

void CAppOptions::LoadSettings(HKEY hAppKey)
{
    HKEY hKey = nullptr;
    if (!hAppKey || ::RegOpenKeyExA(hAppKey, kSettingsSection, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return; // a first start: every default stays
    CRegKey key(hKey);
    CSettingsReader reader(key.Get());
    // The fields are only filled here; pushing the look and the library settings out is left to
    // SetLookXP and UpdateLibraryEnvironment.
    ExchangeSettings(*this, reader);
}

BOOL CAppOptions::SaveSettings(HKEY hAppKey) const
{
    HKEY hKey = nullptr;
    // The section may not exist yet; when it cannot be made, nothing is
    // written anywhere else instead.
    if (!hAppKey || ::RegCreateKeyExA(hAppKey, kSettingsSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                      KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    CRegKey key(hKey);
    CSettingsWriter writer(key.Get());
    ExchangeSettings(*this, writer);
    return writer.m_bAllWritten;
}

std::vector<BYTE> CAppOptions::GetLibraryFoldersImage() const
{
    CStringArray folders;
    for (const CString& strFolder : m_libraryFolders)
        folders.Add(strFolder);
    CMemFile file;
    {
        // The archive buffers its output, so it must be closed before the file's length is taken,
        // or the image could miss its end.
        CArchive ar(&file, CArchive::store);
        folders.Serialize(ar);
        ar.Close();
    }
    const UINT nLength = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> image(nLength);
    // Writing left the position at the end; without the rewind the read would find nothing.
    file.SeekToBegin();
    if (nLength)
        file.Read(image.data(), nLength);
    return image;
}

BOOL CAppOptions::SetLibraryFoldersImage(const BYTE* pData, UINT nBytes)
{
    if (!pData || nBytes == 0)
        return FALSE;
    // The archive reads from the buffer without changing it.
    std::vector<BYTE> copy(pData, pData + nBytes);
    // Decoding goes into a local array, so that m_libraryFolders is untouched until every check
    // has passed.
    CStringArray folders;
    try {
        CMemFile file(copy.data(), nBytes);
        CArchive ar(&file, CArchive::load);
        folders.Serialize(ar);
        // Bytes after the array mean the value is something else.
        ar.Flush();
        // The archive may read ahead of what it decodes. Flush moves the file position back over
        // the unread bytes, so the position tells where the array ended: a 40-byte value whose
        // array ends at byte 36 is refused.
        if (file.GetPosition() != file.GetLength())
            return FALSE;
    } catch (CException* e) {
        // Framework exceptions are caught by pointer, and the handler has to release them.
        e->Delete();
        return FALSE;
    }
    if (folders.GetSize() == 0)
        return FALSE;
    RemoveAllLibraryFolders();
    // AddLibraryFolder skips repeats regardless of letter case, so an image with "C:\Lib" and
    // "c:\lib" gives one entry.
    for (INT_PTR i = 0; i < folders.GetSize(); ++i)
        AddLibraryFolder(folders[i]);
    return TRUE;
}
