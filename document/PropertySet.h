// An OLE property set held in memory: sections of typed values, read from and
// written to a stream in the property set stream format that the system
// shell and other programs read (the document keeps its summary this way).
//
// Every operation answers FALSE on failure and throws nothing: a damaged
// summary must never stop a diagram from opening or saving.
#pragma once

#include <objbase.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Object.h"
#include "framework/String.h"

// One value: its id, its variant type code and its data in the stream form
// of that type (for counted kinds the count word is part of the data).
class CPropertyValue : public CObject {
public:
    CPropertyValue() = default;
    CPropertyValue(DWORD dwID, DWORD dwType) : m_dwPropID(dwID), m_dwType(dwType) {}

    DWORD GetID() const { return m_dwPropID; }
    void SetID(DWORD dwID) { m_dwPropID = dwID; }
    DWORD GetType() const { return m_dwType; }

    // Copies the value. Texts (8, 30) are given as char strings, wide texts
    // (31) as wchar_t strings; they get their count word here. Every other
    // kind is given in its stream form. FALSE for a type without an encoding.
    BOOL Set(DWORD dwType, const void* pValue);
    // The data block, null when there is none; its size through pcb.
    const void* Get(DWORD* pcb = nullptr) const;

    // The type word, the data and zero bytes up to a multiple of 4.
    BOOL WriteToStream(IStream* pStream) const;
    // Reads a type word and its data from the stream's current position.
    BOOL ReadFromStream(IStream* pStream);

    // The same on bytes in memory (the stream operations and the section use
    // these). Reading never passes the given end.
    BOOL AppendTo(std::vector<BYTE>& out) const;
    BOOL ReadFrom(const BYTE* pData, size_t nSize, size_t& nPos);

private:
    DWORD m_dwPropID = 0;
    DWORD m_dwType = 0;
    std::vector<BYTE> m_data;
};

// A section: its format id, its values in insertion order and its dictionary
// of names. Property 0 stands for the dictionary.
class CPropertySection : public CObject {
public:
    explicit CPropertySection(const GUID& fmtid = GUID_NULL) : m_fmtid(fmtid) {}

    const GUID& GetFormatID() const { return m_fmtid; }
    void SetFormatID(const GUID& fmtid) { m_fmtid = fmtid; }

    // An existing id keeps its place and takes the new type and value; a new
    // id is appended. FALSE for id 0 or a type without an encoding.
    BOOL Set(DWORD dwID, const void* pValue, DWORD dwType);
    // The data of a value (see CPropertyValue::Get), null when absent.
    const void* Get(DWORD dwID, DWORD* pcb = nullptr) const;
    CPropertyValue* GetProperty(DWORD dwID) const;
    size_t GetPropertyCount() const { return m_properties.size(); }
    const CPropertyValue* GetPropertyAt(size_t nIndex) const { return m_properties[nIndex].get(); }
    void RemoveAll();

    // The section's own name and the named properties of its dictionary
    // (names are kept lower-cased; the first name given for an id wins).
    const CString& GetSectionName() const { return m_strName; }
    void SetSectionName(LPCSTR lpszName) { m_strName = lpszName; }
    void SetName(DWORD dwID, LPCSTR lpszName);
    // 0 when the name is not in the dictionary.
    DWORD GetID(LPCSTR lpszName) const;
    const std::map<std::string, DWORD>& GetNames() const { return m_names; }

    // Size and property count as last read or written.
    DWORD GetSize() const { return m_dwSize; }
    DWORD GetCount() const { return m_dwCount; }

    BOOL WriteToStream(IStream* pStream);
    BOOL ReadFromStream(IStream* pStream);

    // Writing adds the dictionary to the list when it has none; the offsets
    // of the table count from the section's first byte.
    BOOL AppendTo(std::vector<BYTE>& out);
    // Reads the section that starts at nStart and keeps within nSize bytes.
    BOOL ReadFrom(const BYTE* pData, size_t nSize, size_t nStart);

private:
    void AppendDictionary(std::vector<BYTE>& out) const;
    BOOL ReadDictionary(const BYTE* pData, size_t nEnd, size_t nPos);

    GUID m_fmtid;
    DWORD m_dwSize = 0;
    DWORD m_dwCount = 0;
    std::vector<std::unique_ptr<CPropertyValue>> m_properties;
    std::map<std::string, DWORD> m_names;
    CString m_strName;
};

// A property set: its header and sections.
class CPropertySet : public CObject {
public:
    // Byte order 0xFFFE, format 0, the system's version on the Win32
    // platform, a zero class id and no sections.
    CPropertySet();

    WORD GetByteOrder() const { return m_wByteOrder; }
    WORD GetFormatVersion() const { return m_wFormat; }
    DWORD GetOSVersion() const { return m_dwOSVer; }
    const CLSID& GetClassID() const { return m_clsid; }
    void SetClassID(const CLSID& clsid) { m_clsid = clsid; }
    DWORD GetSectionCount() const { return static_cast<DWORD>(m_sections.size()); }

    // The section with that format id, appended when there is none.
    CPropertySection* AddSection(const GUID& fmtid);
    CPropertySection* GetSection(const GUID& fmtid) const;
    CPropertySection* GetSectionAt(size_t nIndex) const { return m_sections[nIndex].get(); }
    void RemoveAll() { m_sections.clear(); }
    // Exchanges header and sections with another set.
    void Swap(CPropertySet& other);

    // Writes the set at the stream's current position.
    BOOL WriteToStream(IStream* pStream);
    // Reads a set from the stream's current position to its end. On failure
    // the set keeps what it held before.
    BOOL ReadFromStream(IStream* pStream);

    BOOL ReadFrom(const BYTE* pData, size_t nSize);

private:
    WORD m_wByteOrder;
    WORD m_wFormat;
    DWORD m_dwOSVer;
    CLSID m_clsid;
    std::vector<std::unique_ptr<CPropertySection>> m_sections;
};
