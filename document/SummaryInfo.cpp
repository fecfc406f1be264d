/*
 * Keeps a document's summary values in one section of a property set and moves that set to and
 * from a stream in a storage. The setters and getters work through m_pSection, which points into
 * m_propSet and has to be fetched again whenever the set is exchanged. Times are handled as 64-bit
 * tick counts and stored as FILETIME. The editing time is the stored span plus the time since
 * m_startEdit; AddEditTime does not move that start, so StartEditTimer has to be called before a
 * new span is counted.
 */
#include "document/SummaryInfo.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "document/TimeText.h"
#include "framework/Clock.h"
#include "resources/resource.h"

// Serves both as the class id of the set and as the id of its summary section; loading looks the
// section up by it.
const GUID FMTID_LorvaneSummaryInformation = {
    0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};

namespace {

// The type stored with a value decides whether it can be read back: GetFileTime answers 0 for any
// type but TYPE_FILETIME.
const DWORD TYPE_I2 = 2, TYPE_I4 = 3, TYPE_LPSTR = 30, TYPE_FILETIME = 64;
// FILETIME counts 100-nanosecond steps.
const ULONGLONG TICKS_PER_MINUTE = 600000000ull;

ULONGLONG ToTicks(const FILETIME& ft) { return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

ULONGLONG Now()
{
    FILETIME ft;
    CClock::GetSystemTimeAsFileTime(&ft);
    return ToTicks(ft);
}

FILETIME ToFileTime(ULONGLONG nTicks)
{
    FILETIME ft;
    // The cast keeps the low 32 bits and the shift gives the rest: 0x100000005 becomes low 5 and
    // high 1.
    ft.dwLowDateTime = static_cast<DWORD>(nTicks);
    ft.dwHighDateTime = static_cast<DWORD>(nTicks >> 32);
    return ft;
}

} // namespace

CSummaryInfo::CSummaryInfo()
{
    m_propSet.SetClassID(FMTID_LorvaneSummaryInformation);
    m_pSection = m_propSet.AddSection(FMTID_LorvaneSummaryInformation);
    // The editing clock runs from construction, so the editing time can be read even before
    // StartEditTimer is called.
    m_startEdit = ToFileTime(Now());

    const short nCodePage = static_cast<short>(::GetACP());
    const FILETIME zeroTime = {};
    const DWORD zero = 0;
    // The order in which they are created is the order in the stream.
    m_pSection->Set(propCodePage, &nCodePage, TYPE_I2);
    for (DWORD dwID : {propTitle, propSubject, propAuthor, propCompany, propKeywords, propComments, propTemplate,
                       propLastAuthor, propManager, propCategory})
        m_pSection->Set(dwID, "", TYPE_LPSTR);
    m_pSection->Set(propRevision, "0", TYPE_LPSTR);
    for (DWORD dwID : {propEditTime, propLastPrinted, propLastSaved, propCreated})
        m_pSection->Set(dwID, &zeroTime, TYPE_FILETIME);
    for (DWORD dwID : {propPageCount, propWordCount, propCharCount})
        m_pSection->Set(dwID, &zero, TYPE_I4);
    m_pSection->Set(propAppName, "", TYPE_LPSTR);
    m_pSection->Set(propReserved, &zero, TYPE_I4);
}

BOOL CSummaryInfo::SetText(DWORD dwID, LPCSTR lpszText)
{
    // A null text is stored as an empty one, so the property stays in the section.
    return m_pSection->Set(dwID, lpszText ? lpszText : "", TYPE_LPSTR);
}

BOOL CSummaryInfo::SetInt(DWORD dwID, int nValue) { return m_pSection->Set(dwID, &nValue, TYPE_I4); }

BOOL CSummaryInfo::SetNow(DWORD dwID)
{
    const FILETIME ft = ToFileTime(Now());
    return m_pSection->Set(dwID, &ft, TYPE_FILETIME);
}

CString CSummaryInfo::GetText(DWORD dwID) const
{
    const CPropertyValue* pProp = m_pSection->GetProperty(dwID);
    DWORD cb = 0;
    const BYTE* pData = pProp ? static_cast<const BYTE*>(pProp->Get(&cb)) : nullptr;
    // The data begins with four bytes that are not text, so a value of four bytes or fewer has
    // none to give.
    if (!pData || cb <= 4 || (pProp->GetType() != TYPE_LPSTR && pProp->GetType() != 8))
        return CString();
    // The text ends at its zero, or with the data when a foreign writer left
    // the zero out.
    const char* pszText = reinterpret_cast<const char*>(pData + 4);
    // The search for the zero stays within the data. For nine bytes holding "Plan" and its zero,
    // nMax is 5 and nLen is 4.
    const size_t nMax = cb - 4;
    const void* pZero = std::memchr(pszText, 0, nMax);
    const size_t nLen = pZero ? static_cast<const char*>(pZero) - pszText : nMax;
    CString strText;
    if (nLen) {
        std::memcpy(strText.GetBufferSetLength(static_cast<int>(nLen)), pszText, nLen);
        strText.ReleaseBuffer(static_cast<int>(nLen));
    }
    return strText;
}

// Answers 0 for a missing property, another type or a wrong size, the same as for a time that was
// never stamped.
ULONGLONG CSummaryInfo::GetFileTime(DWORD dwID) const
{
    const CPropertyValue* pProp = m_pSection->GetProperty(dwID);
    DWORD cb = 0;
    const void* pData = pProp ? pProp->Get(&cb) : nullptr;
    if (!pData || pProp->GetType() != TYPE_FILETIME || cb != sizeof(FILETIME))
        return 0;
    FILETIME ft;
    // Copied bytewise because the data need not be aligned for a FILETIME.
    std::memcpy(&ft, pData, sizeof(ft));
    return ToTicks(ft);
}

void CSummaryInfo::StartEditTimer() { m_startEdit = ToFileTime(Now()); }

BOOL CSummaryInfo::AddEditTime()
{
    // This property holds a length of time in a FILETIME, not a date, so the running span can
    // simply be added to it.
    const FILETIME ft = ToFileTime(GetFileTime(propEditTime) + Now() - ToTicks(m_startEdit));
    return m_pSection->Set(propEditTime, &ft, TYPE_FILETIME);
}

BOOL CSummaryInfo::IncrementRevision()
{
    // Like "%lu": leading blanks, digits; anything else counts as 0.
    const CString strOld = GetRevision();
    unsigned long nRevision = 0;
    // An empty or non-numeric revision therefore becomes "1", while "12" becomes "13".
    if (std::sscanf(strOld, "%lu", &nRevision) != 1)
        nRevision = 0;
    CString strNew;
    strNew.Format("%lu", nRevision + 1);
    return SetText(propRevision, strNew);
}

CString CSummaryInfo::GetEditTimeText() const
{
    // Adds the running span without storing it. With 90 seconds stored and 45 running, 1350000000
    // ticks divided by 600000000 give "2 min"; the remainder is dropped.
    const ULONGLONG nTicks = GetFileTime(propEditTime) + Now() - ToTicks(m_startEdit);
    CString strText;
    strText.Format("%lu min", static_cast<unsigned long>(nTicks / TICKS_PER_MINUTE));
    return strText;
}

CString CSummaryInfo::GetTimeText(DWORD dwID) const
{
    const ULONGLONG nTicks = GetFileTime(dwID);
    SYSTEMTIME st;
    const FILETIME ft = ToFileTime(nTicks);
    CString strText;
    // The stored time is shown as it is, in UTC.
    if (nTicks == 0 || !::FileTimeToSystemTime(&ft, &st)) {
        strText.LoadString(IDS_SUMMARY_UNAVAILABLE);
        return strText;
    }
    return FormatTimeText(st);
}

BOOL CSummaryInfo::SaveToStorage(IStorage* pStorage)
{
    if (!pStorage)
        return FALSE;
    IStream* pStream = nullptr;
    // The octal escape ends after three digits, so the name is the character 5 followed by the
    // word. LoadFromStorage must use the same name.
    const std::wstring strName(L"\005SummaryInformation");
    // STGM_CREATE replaces a stream left by an earlier save. Streams of a compound file have to be
    // opened for exclusive sharing.
    if (FAILED(pStorage->CreateStream(strName.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                      &pStream)))
        return FALSE;
    const BOOL bWritten = m_propSet.WriteToStream(pStream);
    // The stream is released whether or not the writing succeeded; the commit happens only after a
    // complete write.
    pStream->Release();
    return bWritten && SUCCEEDED(pStorage->Commit(STGC_DEFAULT));
}

BOOL CSummaryInfo::LoadFromStorage(IStorage* pStorage)
{
    if (!pStorage)
        return FALSE;
    IStream* pStream = nullptr;
    const std::wstring strName(L"\005SummaryInformation");
    if (FAILED(pStorage->OpenStream(strName.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return FALSE;
    // Reading goes into a separate set, so that a failure part of the way through leaves the
    // present summary untouched.
    CPropertySet loaded;
    const BOOL bRead = loaded.ReadFromStream(pStream);
    pStream->Release();
    // A set without a summary section is no summary: it is taken as absent,
    // so that the getters and setters always have their section.
    if (!bRead || !loaded.GetSection(FMTID_LorvaneSummaryInformation))
        return FALSE;
    m_propSet.Swap(loaded);
    // The old section went into the local set with the swap and dies with it on return, so the
    // pointer must be taken from the new set.
    m_pSection = m_propSet.GetSection(FMTID_LorvaneSummaryInformation);
    return TRUE;
}
