/*
 * Turns typed property values into OLE property set bytes and back. Writing builds the whole
 * output in a byte vector, from set to section to value, and hands it to the stream in one call;
 * reading pulls the rest of the stream into memory and parses it in the same order. Both
 * directions, and the setting of non-text values, rely on one routine that works out a value's
 * length from its type and count words. Parsers fill temporary objects and move the result into
 * place after the parse has succeeded. Offsets in a section count from that section's start, those
 * in the set's table from the set's start.
 */
#include "document/PropertySet.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Added to an element type to mean a counted array of it: 0x1003 is a vector of type 3, and
// masking the flag off gives back 3.
const DWORD VT_VECTOR_FLAG = 0x1000;
// A dictionary entry holds at most this many bytes of a name with its zero.
const size_t MAX_NAME_BYTES = 255;

// How the data of one element of a type is laid out in the stream.
enum class Layout { invalid, fixed, counted, wide };
// For counted and wide layouts nSize stays 0 and the length comes from a count word in the data; a
// fixed size of 0 means an element without data.
struct Encoding {
    Layout layout;
    size_t nSize; // bytes of a fixed element
};

// The one table of supported types. A type that ends up as invalid is refused by MeasureData, and
// so can be neither set, written nor read; a new type has to be added here first.
Encoding ElementEncoding(DWORD dwType)
{
    switch (dwType) {
    case 0:  // empty
    case 12: // variant
        return {Layout::fixed, 0};
    case 2:  // 2-byte integer
    case 11: // boolean
        return {Layout::fixed, 2};
    case 3: // 4-byte integer
    case 4: // 4-byte real
        return {Layout::fixed, 4};
    case 5:  // 8-byte real
    case 6:  // currency
    case 7:  // date
    case 20: // 8-byte integer
    case 64: // FILETIME
        return {Layout::fixed, 8};
    case 72: // class id
        return {Layout::fixed, 16};
    case 31: // wide string
        return {Layout::wide, 0};
    case 8:  // BSTR
    case 30: // ANSI string
        return {Layout::counted, 0};
    default:
        // Blobs and storage kinds, 65 to 71 and 73 to 75.
        if ((dwType >= 65 && dwType <= 71) || (dwType >= 73 && dwType <= 75))
            return {Layout::counted, 0};
        return {Layout::invalid, 0};
    }
}

// Copies instead of casting the pointer, because a word in the data may lie at an address that is
// not a multiple of 4.
DWORD PeekDword(const BYTE* p)
{
    DWORD dw;
    std::memcpy(&dw, p, sizeof(dw));
    return dw;
}

void PutBytes(std::vector<BYTE>& out, const void* p, size_t n)
{
    const BYTE* pb = static_cast<const BYTE*>(p);
    out.insert(out.end(), pb, pb + n);
}

void PutDword(std::vector<BYTE>& out, DWORD dw) { PutBytes(out, &dw, sizeof(dw)); }

// Overwrites four bytes that must already exist in the buffer. It takes a position and not a
// pointer, since the buffer may have moved as it grew after the place was reserved.
void PokeDword(std::vector<BYTE>& out, size_t nPos, DWORD dw) { std::memcpy(&out[nPos], &dw, sizeof(dw)); }

// The length of one element at p, which has nAvail bytes after it; false
// when the element would pass them. The count word is part of the element.
bool MeasureElement(const Encoding& enc, const BYTE* p, size_t nAvail, size_t& nLen)
{
    if (enc.layout == Layout::fixed) {
        nLen = enc.nSize;
        return nLen <= nAvail;
    }
    if (nAvail < 4)
        return false;
    // The count is in characters for wide strings and in bytes for the other counted kinds.
    // Dividing the space instead of multiplying the count keeps a huge count from overflowing:
    // with 10 bytes available a wide string may have (10 - 4) / 2 = 3 characters, and 3 gives a
    // length of 4 + 6 = 10.
    const size_t nCount = PeekDword(p);
    const size_t nUnit = enc.layout == Layout::wide ? 2 : 1;
    if (nCount > (nAvail - 4) / nUnit)
        return false;
    nLen = 4 + nCount * nUnit;
    return true;
}

// The length of the data of a value of dwType at p (nAvail bytes there).
bool MeasureData(DWORD dwType, const BYTE* p, size_t nAvail, size_t& nLen)
{
    const bool bVector = (dwType & VT_VECTOR_FLAG) != 0;
    const Encoding enc = ElementEncoding(dwType & ~VT_VECTOR_FLAG);
    if (enc.layout == Layout::invalid)
        return false;
    if (!bVector)
        return MeasureElement(enc, p, nAvail, nLen);

    if (nAvail < 4)
        return false;
    // A vector starts with its element count. Fixed elements follow as one block, so two 4-byte
    // integers measure 4 + 2 * 4 = 12 bytes; elements of size 0 add nothing, whatever the count.
    const size_t nCount = PeekDword(p);
    size_t nPos = 4;
    if (enc.layout == Layout::fixed) {
        if (enc.nSize != 0 && nCount > (nAvail - nPos) / enc.nSize)
            return false;
        nLen = nPos + nCount * enc.nSize;
        return true;
    }
    // Counted elements take at least their count word each, so a count the
    // data cannot hold is refused before the walk.
    if (nCount > (nAvail - nPos) / 4)
        return false;
    // Strings and blobs differ in length, so each has to be measured to find the next. They are
    // taken as packed directly after one another, without padding between them.
    for (size_t i = 0; i < nCount; ++i) {
        size_t nElement = 0;
        if (!MeasureElement(enc, p + nPos, nAvail - nPos, nElement))
            return false;
        nPos += nElement;
    }
    nLen = nPos;
    return true;
}

BOOL WriteAll(IStream* pStream, const std::vector<BYTE>& data)
{
    if (!pStream)
        return FALSE;
    if (data.empty())
        return TRUE;
    // The stream takes a 32-bit length, and a larger size would be cut by the cast below.
    if (data.size() > 0xFFFFFFFFu)
        return FALSE;
    ULONG nWritten = 0;
    const HRESULT hr = pStream->Write(data.data(), static_cast<ULONG>(data.size()), &nWritten);
    // A write that succeeds but stores fewer bytes than asked counts as a failure.
    return SUCCEEDED(hr) && nWritten == data.size();
}

// Reads from the stream's current position to its end. The buffer grows with
// what actually arrives: the length a damaged compound file claims for a
// stream is never trusted for an allocation.
BOOL ReadRest(IStream* pStream, std::vector<BYTE>& data, ULARGE_INTEGER& start)
{
    if (!pStream)
        return FALSE;
    // A move of zero from the current position changes nothing but reports where the stream
    // stands, so that callers can later seek relative to it.
    LARGE_INTEGER zero = {};
    if (FAILED(pStream->Seek(zero, STREAM_SEEK_CUR, &start)))
        return FALSE;
    data.clear();
    const ULONG nChunk = 64 * 1024;
    for (;;) {
        // Each round adds room for a chunk and then shrinks to what was read. A stream with 100000
        // bytes left gives 65536 and then 34464, and the short second read ends the loop. A rest
        // of exactly 65536 bytes takes one more read, which brings nothing.
        const size_t nHave = data.size();
        data.resize(nHave + nChunk);
        ULONG nRead = 0;
        const HRESULT hr = pStream->Read(&data[nHave], nChunk, &nRead);
        if (FAILED(hr))
            return FALSE;
        data.resize(nHave + std::min(nRead, nChunk));
        if (nRead < nChunk)
            return TRUE;
    }
}

BOOL SeekTo(IStream* pStream, ULONGLONG nPos)
{
    LARGE_INTEGER move;
    move.QuadPart = static_cast<LONGLONG>(nPos);
    return SUCCEEDED(pStream->Seek(move, STREAM_SEEK_SET, nullptr));
}

} // namespace

// ---------------------------------------------------------------- value

BOOL CPropertyValue::Set(DWORD dwType, const void* pValue)
{
    // The new data is built aside and swapped in at the end, so a refused type or value leaves the
    // old one untouched.
    std::vector<BYTE> data;
    if (dwType == 8 || dwType == 30 || dwType == 31) {
        // A text gets its terminator and its count word.
        DWORD nCount = 0;
        const void* pChars = pValue;
        size_t nBytes = 0;
        if (dwType == 31) {
            static const wchar_t szEmpty[] = L"";
            if (!pChars)
                pChars = szEmpty;
            // The count includes the terminator and is in characters, not bytes: "abc" as type 31
            // has the count 4 and 8 bytes of text, 12 bytes with the count word.
            nCount = static_cast<DWORD>(std::wcslen(static_cast<const wchar_t*>(pChars)) + 1);
            nBytes = nCount * sizeof(wchar_t);
        } else {
            if (!pChars)
                pChars = "";
            nCount = static_cast<DWORD>(std::strlen(static_cast<const char*>(pChars)) + 1);
            nBytes = nCount;
        }
        PutDword(data, nCount);
        PutBytes(data, pChars, nBytes);
    } else {
        // Vectors of strings come this way too, as only the plain text types are matched above.
        // The limit passed for a given pointer is just a very large number, so the caller must
        // supply as many bytes as the count words announce. A null pointer has 0 bytes available
        // and passes only for types without data.
        size_t nLen = 0;
        // The caller's own data in its stream form: its length is told by
        // its count words.
        if (!MeasureData(dwType, static_cast<const BYTE*>(pValue), pValue ? static_cast<size_t>(-1) / 2 : 0, nLen))
            return FALSE;
        if (nLen && !pValue)
            return FALSE;
        PutBytes(data, pValue, nLen);
    }
    m_dwType = dwType;
    m_data.swap(data);
    return TRUE;
}

const void* CPropertyValue::Get(DWORD* pcb) const
{
    if (pcb)
        *pcb = static_cast<DWORD>(m_data.size());
    // The pointer leads into the value's own buffer and holds until the value is changed or
    // destroyed. For texts the block starts with the count word, so the characters begin 4 bytes
    // in.
    return m_data.empty() ? nullptr : m_data.data();
}

BOOL CPropertyValue::AppendTo(std::vector<BYTE>& out) const
{
    size_t nLen = 0;
    // The data has to match its type exactly before anything is appended. A value constructed with
    // type 3 but never set has no data and is refused here, while type 0 with no data passes.
    if (!MeasureData(m_dwType, m_data.data(), m_data.size(), nLen) || nLen != m_data.size())
        return FALSE;
    PutDword(out, m_dwType);
    PutBytes(out, m_data.data(), m_data.size());
    // Rounds up the size of the whole buffer, not just of this value. Into an empty buffer, "ab"
    // as type 30 puts 4 + 4 + 3 = 11 bytes, and one zero byte brings it to 12.
    out.resize((out.size() + 3) & ~static_cast<size_t>(3), 0);
    return TRUE;
}

BOOL CPropertyValue::ReadFrom(const BYTE* pData, size_t nSize, size_t& nPos)
{
    if (nPos > nSize || nSize - nPos < 4)
        return FALSE;
    const DWORD dwType = PeekDword(pData + nPos);
    const size_t nStart = nPos + 4;
    size_t nLen = 0;
    if (!MeasureData(dwType, pData + nStart, nSize - nStart, nLen))
        return FALSE;
    m_dwType = dwType;
    m_data.assign(pData + nStart, pData + nStart + nLen);
    // Skips the padding, but stays within the data when the last value comes without it. A value
    // at 0 with 7 bytes of data ends at 11, so nPos becomes 12, or 11 if the data stops there.
    nPos = std::min(nSize, (nStart + nLen + 3) & ~static_cast<size_t>(3));
    return TRUE;
}

BOOL CPropertyValue::WriteToStream(IStream* pStream) const
{
    std::vector<BYTE> out;
    return AppendTo(out) && WriteAll(pStream, out);
}

BOOL CPropertyValue::ReadFromStream(IStream* pStream)
{
    std::vector<BYTE> data;
    ULARGE_INTEGER start;
    size_t nPos = 0;
    // Parses into a separate value so that a failure keeps the present one. The id is not part of
    // the stream form and stays as it is.
    CPropertyValue value(m_dwPropID, 0);
    if (!ReadRest(pStream, data, start) || !value.ReadFrom(data.data(), data.size(), nPos))
        return FALSE;
    m_dwType = value.m_dwType;
    m_data.swap(value.m_data);
    // The read ran to the end of the stream, so the position is set back to just after this value
    // and its padding, where the next reader can go on.
    return SeekTo(pStream, start.QuadPart + nPos);
}

// ---------------------------------------------------------------- section

BOOL CPropertySection::Set(DWORD dwID, const void* pValue, DWORD dwType)
{
    // Id 0 is reserved for the dictionary, which is written from the names and not from a value.
    if (dwID == 0)
        return FALSE;
    CPropertyValue* pProp = GetProperty(dwID);
    if (pProp)
        return pProp->Set(dwType, pValue);
    auto pNew = std::make_unique<CPropertyValue>(dwID, 0);
    if (!pNew->Set(dwType, pValue))
        return FALSE;
    m_properties.push_back(std::move(pNew));
    return TRUE;
}

const void* CPropertySection::Get(DWORD dwID, DWORD* pcb) const
{
    // Id 0 is answered as absent even when AppendTo has put its placeholder into the list.
    const CPropertyValue* pProp = dwID ? GetProperty(dwID) : nullptr;
    if (!pProp) {
        if (pcb)
            *pcb = 0;
        return nullptr;
    }
    return pProp->Get(pcb);
}

// The section keeps ownership. The pointer survives the adding of other properties, because the
// list holds pointers to separately allocated values, but not RemoveAll or a successful read of
// the section.
CPropertyValue* CPropertySection::GetProperty(DWORD dwID) const
{
    for (const auto& pProp : m_properties)
        if (pProp->GetID() == dwID)
            return pProp.get();
    return nullptr;
}

void CPropertySection::RemoveAll()
{
    // The section's name, its format id and the last size and count are left as they were.
    m_properties.clear();
    m_names.clear();
}

void CPropertySection::SetName(DWORD dwID, LPCSTR lpszName)
{
    CString strName(lpszName ? lpszName : "");
    strName.MakeLower();
    // An existing key is not overwritten: after "Title" is given for 2, giving "TITLE" for 5
    // leaves the name at 2. Lookup in GetID lower-cases in the same way, so case makes no
    // difference.
    m_names.emplace(std::string(strName), dwID);
}

DWORD CPropertySection::GetID(LPCSTR lpszName) const
{
    CString strName(lpszName ? lpszName : "");
    strName.MakeLower();
    const auto it = m_names.find(std::string(strName));
    return it == m_names.end() ? 0 : it->second;
}

void CPropertySection::AppendDictionary(std::vector<BYTE>& out) const
{
    const auto putEntry = [&out](DWORD dwID, const char* pszName) {
        // The stored length includes the zero, so the text itself is cut at 254 characters. An
        // entry for "title" takes 4 + 4 + 6 = 14 bytes.
        const size_t nLen = std::min(std::strlen(pszName), MAX_NAME_BYTES - 1);
        PutDword(out, dwID);
        PutDword(out, static_cast<DWORD>(nLen + 1));
        PutBytes(out, pszName, nLen);
        out.push_back(0);
    };
    // The section's own name counts as one more entry. It goes first with id 0, which is how
    // ReadDictionary tells it from the property names.
    PutDword(out, static_cast<DWORD>(m_names.size() + 1));
    putEntry(0, m_strName);
    for (const auto& entry : m_names)
        putEntry(entry.second, entry.first.c_str());
}

BOOL CPropertySection::AppendTo(std::vector<BYTE>& out)
{
    // The placeholder has no data; it gives the dictionary a row in the table and a place in the
    // order. It stays in the list after writing, so the property count grows by one the first
    // time.
    if (!GetProperty(0))
        m_properties.push_back(std::make_unique<CPropertyValue>(0, 0));
    const size_t nStart = out.size();
    const size_t nCount = m_properties.size();
    // Room for size, count and one id and offset pair for each property is reserved now and filled
    // in later, as the offsets are known only once the values are written. With three properties
    // the first value starts at 8 + 24 = 32.
    out.resize(nStart + 8 + 8 * nCount, 0);
    for (size_t i = 0; i < nCount; ++i) {
        const CPropertyValue& prop = *m_properties[i];
        const size_t nOffset = out.size() - nStart;
        if (prop.GetID() == 0)
            AppendDictionary(out);
        else if (!prop.AppendTo(out))
            return FALSE;
        PokeDword(out, nStart + 8 + 8 * i, prop.GetID());
        PokeDword(out, nStart + 12 + 8 * i, static_cast<DWORD>(nOffset));
    }
    m_dwSize = static_cast<DWORD>(out.size() - nStart);
    m_dwCount = static_cast<DWORD>(nCount);
    PokeDword(out, nStart, m_dwSize);
    PokeDword(out, nStart + 4, m_dwCount);
    return TRUE;
}

BOOL CPropertySection::ReadDictionary(const BYTE* pData, size_t nEnd, size_t nPos)
{
    if (nPos > nEnd || nEnd - nPos < 4)
        return FALSE;
    const DWORD nEntries = PeekDword(pData + nPos);
    nPos += 4;
    // Every entry takes at least its two words, so the loop ends with the
    // data whatever the count says.
    for (DWORD i = 0; i < nEntries; ++i) {
        // nPos never passes nEnd, so this subtraction cannot wrap around.
        if (nEnd - nPos < 8)
            return FALSE;
        const DWORD dwID = PeekDword(pData + nPos);
        const size_t nLen = PeekDword(pData + nPos + 4);
        nPos += 8;
        if (nLen > nEnd - nPos)
            return FALSE;
        // A name ends at its zero; longer names than a dictionary entry can
        // hold are cut, as they would be when written again.
        const char* pszName = reinterpret_cast<const char*>(pData + nPos);
        const size_t nChars = std::min<size_t>(std::find(pszName, pszName + nLen, '\0') - pszName, MAX_NAME_BYTES - 1);
        const std::string strName(pszName, nChars);
        // Moves on by the stated length, not by the characters kept, so a name that was cut or
        // ended early does not shift the next entry.
        nPos += nLen;
        if (i == 0 && dwID == 0)
            m_strName = strName.c_str();
        else
            SetName(dwID, strName.c_str());
    }
    return TRUE;
}

BOOL CPropertySection::ReadFrom(const BYTE* pData, size_t nSize, size_t nStart)
{
    if (nStart > nSize || nSize - nStart < 8)
        return FALSE;
    CPropertySection section(m_fmtid);
    section.m_dwSize = PeekDword(pData + nStart);
    section.m_dwCount = PeekDword(pData + nStart + 4);
    // The section keeps within its own size, and that within the data.
    if (section.m_dwSize < 8 || section.m_dwSize > nSize - nStart)
        return FALSE;
    const size_t nEnd = nStart + section.m_dwSize;
    // The table must fit behind the 8-byte header: a section of 48 bytes can list at most (48 - 8)
    // / 8 = 5 properties.
    if (section.m_dwCount > (section.m_dwSize - 8) / 8)
        return FALSE;
    for (DWORD i = 0; i < section.m_dwCount; ++i) {
        const DWORD dwID = PeekDword(pData + nStart + 8 + 8 * i);
        const DWORD dwOffset = PeekDword(pData + nStart + 12 + 8 * i);
        if (dwOffset > section.m_dwSize)
            return FALSE;
        // Values are read against nEnd, not nSize, so none can reach into a following section.
        // Values may come in any order, as each is found by its own offset.
        size_t nPos = nStart + dwOffset;
        if (dwID == 0) {
            if (!section.ReadDictionary(pData, nEnd, nPos))
                return FALSE;
            // No placeholder is kept for a dictionary that was read; the next write appends one at
            // the end of the list.
            continue;
        }
        auto pValue = std::make_unique<CPropertyValue>(dwID, 0);
        if (!pValue->ReadFrom(pData, nEnd, nPos))
            return FALSE;
        // An id that comes twice keeps one place, as when it is set twice.
        auto& props = section.m_properties;
        const auto it = std::find_if(props.begin(), props.end(), [dwID](const auto& p) { return p->GetID() == dwID; });
        if (it != props.end())
            *it = std::move(pValue);
        else
            props.push_back(std::move(pValue));
    }
    // These are the numbers from the stream. The count includes the dictionary and repeated ids,
    // so it can be higher than GetPropertyCount.
    m_dwSize = section.m_dwSize;
    m_dwCount = section.m_dwCount;
    m_properties.swap(section.m_properties);
    m_names.swap(section.m_names);
    m_strName = section.m_strName;
    return TRUE;
}

BOOL CPropertySection::WriteToStream(IStream* pStream)
{
    std::vector<BYTE> out;
    return AppendTo(out) && WriteAll(pStream, out);
}

BOOL CPropertySection::ReadFromStream(IStream* pStream)
{
    std::vector<BYTE> data;
    ULARGE_INTEGER start;
    if (!ReadRest(pStream, data, start) || !ReadFrom(data.data(), data.size(), 0))
        return FALSE;
    // Goes by the section's stated size, not by where the last value ended, since values need not
    // lie in table order.
    return SeekTo(pStream, start.QuadPart + m_dwSize);
}

// ---------------------------------------------------------------- set

CPropertySet::CPropertySet() : m_wByteOrder(0xFFFE), m_wFormat(0), m_clsid(GUID_NULL)
{
    // The low word of the version holds the major version in its low byte
    // and the minor in its high byte; the high word names the Win32 platform.
    m_dwOSVer = LOWORD(::GetVersion()) + 0x20000;
}

CPropertySection* CPropertySet::AddSection(const GUID& fmtid)
{
    CPropertySection* pSection = GetSection(fmtid);
    if (pSection)
        return pSection;
    // The set owns the new section; the returned pointer stays good while further sections are
    // added.
    m_sections.push_back(std::make_unique<CPropertySection>(fmtid));
    return m_sections.back().get();
}

CPropertySection* CPropertySet::GetSection(const GUID& fmtid) const
{
    for (const auto& pSection : m_sections)
        if (IsEqualGUID(pSection->GetFormatID(), fmtid))
            return pSection.get();
    return nullptr;
}

void CPropertySet::Swap(CPropertySet& other)
{
    std::swap(m_wByteOrder, other.m_wByteOrder);
    std::swap(m_wFormat, other.m_wFormat);
    std::swap(m_dwOSVer, other.m_dwOSVer);
    std::swap(m_clsid, other.m_clsid);
    // The sections themselves do not move in memory: a pointer to one remains valid but now
    // belongs to the other set.
    m_sections.swap(other.m_sections);
}

BOOL CPropertySet::WriteToStream(IStream* pStream)
{
    // Everything is collected first, so a section that cannot be written leaves the stream
    // untouched.
    std::vector<BYTE> out;
    PutBytes(out, &m_wByteOrder, 2);
    PutBytes(out, &m_wFormat, 2);
    PutDword(out, m_dwOSVer);
    PutBytes(out, &m_clsid, sizeof(m_clsid));
    PutDword(out, GetSectionCount());
    const size_t nTable = out.size();
    // Each table row is a 16-byte format id and a 4-byte offset. After the 28-byte header, a set
    // with one section has it start at 28 + 20 = 48.
    out.resize(nTable + 20 * m_sections.size(), 0);
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const size_t nOffset = out.size();
        if (!m_sections[i]->AppendTo(out))
            return FALSE;
        std::memcpy(&out[nTable + 20 * i], &m_sections[i]->GetFormatID(), sizeof(GUID));
        PokeDword(out, nTable + 20 * i + 16, static_cast<DWORD>(nOffset));
    }
    return WriteAll(pStream, out);
}

BOOL CPropertySet::ReadFrom(const BYTE* pData, size_t nSize)
{
    if (nSize < 28)
        return FALSE;
    // Byte order, format and version are taken whatever they hold.
    WORD wByteOrder, wFormat;
    CLSID clsid;
    std::memcpy(&wByteOrder, pData, 2);
    std::memcpy(&wFormat, pData + 2, 2);
    const DWORD dwOSVer = PeekDword(pData + 4);
    std::memcpy(&clsid, pData + 8, sizeof(clsid));
    const DWORD nSections = PeekDword(pData + 24);
    // Bounds the loop and its table reads by the data: 68 bytes leave room for (68 - 28) / 20 = 2
    // rows.
    if (nSections > (nSize - 28) / 20)
        return FALSE;
    // Header and sections are gathered in locals and assigned after the last section has been
    // read, so a failure changes nothing in the set.
    std::vector<std::unique_ptr<CPropertySection>> sections;
    for (DWORD i = 0; i < nSections; ++i) {
        const BYTE* pEntry = pData + 28 + 20 * i;
        GUID fmtid;
        std::memcpy(&fmtid, pEntry, sizeof(fmtid));
        auto pSection = std::make_unique<CPropertySection>(fmtid);
        if (!pSection->ReadFrom(pData, nSize, PeekDword(pEntry + 16)))
            return FALSE;
        sections.push_back(std::move(pSection));
    }
    m_wByteOrder = wByteOrder;
    m_wFormat = wFormat;
    m_dwOSVer = dwOSVer;
    m_clsid = clsid;
    m_sections.swap(sections);
    return TRUE;
}

BOOL CPropertySet::ReadFromStream(IStream* pStream)
{
    std::vector<BYTE> data;
    ULARGE_INTEGER start;
    // Unlike the value and section reads, this one does not seek back: the stream is left where
    // reading stopped.
    return ReadRest(pStream, data, start) && ReadFrom(data.data(), data.size());
}
