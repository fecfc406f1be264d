// The summary information of a diagram (title, author, times, counts...):
// the standard summary section of a property set, stored as the stream
// "\005SummaryInformation" of the diagram file so that the system shell and
// other programs can show it. It also keeps the editing-time clock.
//
// Nothing here throws: loading and saving answer FALSE, and the document goes
// on without its summary then.
#pragma once

#include <objbase.h>

#include "document/PropertySet.h"
#include "framework/String.h"

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}
extern const GUID FMTID_LorvaneSummaryInformation;

class CSummaryInfo {
public:
    // The standard ids of the summary section.
    enum {
        propCodePage = 1,
        propTitle = 2,
        propSubject = 3,
        propAuthor = 4,
        propKeywords = 5,
        propComments = 6,
        propTemplate = 7,
        propLastAuthor = 8,
        propRevision = 9,
        propEditTime = 10,
        propLastPrinted = 11,
        propCreated = 12,
        propLastSaved = 13,
        propPageCount = 14,
        propWordCount = 15,
        propCharCount = 16,
        propAppName = 18,
        propManager = 0x1001,
        propCategory = 0x1002,
        propCompany = 0x1003,
        propReserved = 0x80000002u
    };

    // A summary with every standard property at its initial value; the
    // author and the company start empty.
    CSummaryInfo();

    BOOL SetTitle(LPCSTR lpszText) { return SetText(propTitle, lpszText); }
    BOOL SetSubject(LPCSTR lpszText) { return SetText(propSubject, lpszText); }
    BOOL SetAuthor(LPCSTR lpszText) { return SetText(propAuthor, lpszText); }
    BOOL SetKeywords(LPCSTR lpszText) { return SetText(propKeywords, lpszText); }
    BOOL SetComments(LPCSTR lpszText) { return SetText(propComments, lpszText); }
    BOOL SetTemplate(LPCSTR lpszText) { return SetText(propTemplate, lpszText); }
    BOOL SetLastAuthor(LPCSTR lpszText) { return SetText(propLastAuthor, lpszText); }
    BOOL SetManager(LPCSTR lpszText) { return SetText(propManager, lpszText); }
    BOOL SetCategory(LPCSTR lpszText) { return SetText(propCategory, lpszText); }
    BOOL SetCompany(LPCSTR lpszText) { return SetText(propCompany, lpszText); }
    BOOL SetAppName(LPCSTR lpszText) { return SetText(propAppName, lpszText); }
    BOOL SetPageCount(int nCount) { return SetInt(propPageCount, nCount); }
    BOOL SetWordCount(int nCount) { return SetInt(propWordCount, nCount); }
    BOOL SetCharCount(int nCount) { return SetInt(propCharCount, nCount); }
    // Each stamps the current time (UTC).
    BOOL SetCreated() { return SetNow(propCreated); }
    BOOL SetLastSaved() { return SetNow(propLastSaved); }
    BOOL SetLastPrinted() { return SetNow(propLastPrinted); }

    CString GetTitle() const { return GetText(propTitle); }
    CString GetSubject() const { return GetText(propSubject); }
    CString GetAuthor() const { return GetText(propAuthor); }
    CString GetKeywords() const { return GetText(propKeywords); }
    CString GetComments() const { return GetText(propComments); }
    CString GetManager() const { return GetText(propManager); }
    CString GetCategory() const { return GetText(propCategory); }
    CString GetCompany() const { return GetText(propCompany); }
    CString GetLastAuthor() const { return GetText(propLastAuthor); }
    CString GetRevision() const { return GetText(propRevision); }

    // The editing clock: the time since StartEditTimer reaches the stored
    // editing time only through AddEditTime (when the document is saved).
    void StartEditTimer();
    BOOL AddEditTime();
    BOOL IncrementRevision();

    // Whole minutes of editing so far, stored and running, as "N min".
    CString GetEditTimeText() const;
    // The times in words, or "(unavailable)" when they were never stamped.
    CString GetCreatedText() const { return GetTimeText(propCreated); }
    CString GetLastSavedText() const { return GetTimeText(propLastSaved); }
    CString GetLastPrintedText() const { return GetTimeText(propLastPrinted); }

    // Writes the stream into the storage and commits it.
    BOOL SaveToStorage(IStorage* pStorage);
    // Reads the stream; without it, or when it is damaged or has no summary
    // section, the summary keeps what it held.
    BOOL LoadFromStorage(IStorage* pStorage);

    CPropertySet& GetPropertySet() { return m_propSet; }
    CPropertySection* GetSection() const { return m_pSection; }

private:
    BOOL SetText(DWORD dwID, LPCSTR lpszText);
    BOOL SetInt(DWORD dwID, int nValue);
    BOOL SetNow(DWORD dwID);
    CString GetText(DWORD dwID) const;
    ULONGLONG GetFileTime(DWORD dwID) const;
    CString GetTimeText(DWORD dwID) const;

    CPropertySet m_propSet;
    CPropertySection* m_pSection;
    FILETIME m_startEdit;
};
