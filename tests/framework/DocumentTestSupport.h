// A small document, a template that keeps its documents in a list and makes
// them without windows, and scratch folders, shared by the document tests.
#pragma once

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/FileException.h"
#include "framework/FileFind.h"
#include "framework/OleDocument.h"

namespace doctest {

// A note: a text and a number behind the magic "NOTE". Set to fail, its
// Serialize writes part of the note and then throws, as a save that breaks
// off half-way.
class CNoteDocument : public COleDocument {
    DECLARE_DYNCREATE(CNoteDocument)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << CString("NOTE") << m_strText;
            if (bFailHalfWay)
                AfxThrowFileException(CFileException::hardIO);
            ar << m_nValue;
            lpStorageSeen = m_lpRootStg;
        } else {
            CString strMagic;
            ar >> strMagic;
            if (strMagic != "NOTE")
                AfxThrowArchiveException(CArchiveException::badSchema);
            ar >> m_strText >> m_nValue;
            lpStorageSeen = m_lpRootStg;
        }
    }
    void DeleteContents() override
    {
        ++nDeleteContents;
        m_strText.Empty();
        m_nValue = 0;
    }

    CString m_strText;
    int m_nValue = 0;
    bool bFailHalfWay = false;
    int nDeleteContents = 0;
    LPSTORAGE lpStorageSeen = nullptr;
};

// The open documents in a list; opening makes a document of the template's
// class, reads the file and names it, as the document windows' templates do
// (without the windows). Documents still open go with the template.
class CListDocTemplate : public CDocTemplate {
public:
    CListDocTemplate(LPCSTR lpszDocStrings, CRuntimeClass* pDocClass) : CDocTemplate(0, pDocClass)
    {
        SetDocStrings(lpszDocStrings);
    }
    ~CListDocTemplate() override
    {
        while (!documents.empty())
            delete documents.back();
    }

    POSITION GetFirstDocPosition() const override
    {
        return documents.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(1));
    }
    CDocument* GetNextDoc(POSITION& rPosition) const override
    {
        const size_t nIndex = reinterpret_cast<ULONG_PTR>(rPosition) - 1;
        rPosition =
            nIndex + 1 < documents.size() ? reinterpret_cast<POSITION>(static_cast<ULONG_PTR>(nIndex + 2)) : nullptr;
        return nIndex < documents.size() ? documents[nIndex] : nullptr;
    }
    void AddDocument(CDocument* pDoc) override
    {
        CDocTemplate::AddDocument(pDoc);
        documents.push_back(pDoc);
    }
    void RemoveDocument(CDocument* pDoc) override
    {
        CDocTemplate::RemoveDocument(pDoc);
        documents.erase(std::remove(documents.begin(), documents.end(), pDoc), documents.end());
    }
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL = TRUE) override
    {
        opened.push_back(lpszPathName ? lpszPathName : "");
        CDocument* pDocument = CreateNewDocument();
        if (!pDocument)
            return nullptr;
        if (!lpszPathName) {
            SetDefaultTitle(pDocument);
            ++m_nUntitledCount;
            if (!pDocument->OnNewDocument()) {
                delete pDocument;
                return nullptr;
            }
            return pDocument;
        }
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            delete pDocument;
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
        return pDocument;
    }

    std::vector<CDocument*> documents;
    std::vector<CString> opened; // "" for a new document
};

// A folder of its own for a test, under the working folder, emptied and
// removed afterwards (one level of files).
class CScratchFolder {
public:
    explicit CScratchFolder(LPCSTR lpszName)
    {
        char szFull[MAX_PATH];
        ::GetFullPathNameA(lpszName, MAX_PATH, szFull, nullptr);
        m_strPath = szFull;
        Empty();
        ::CreateDirectoryA(m_strPath, nullptr);
    }
    ~CScratchFolder()
    {
        Empty();
        ::RemoveDirectoryA(m_strPath);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    CString Path(LPCSTR lpszName) const { return m_strPath + "\\" + lpszName; }
    const CString& GetPath() const { return m_strPath; }

    // The names in the folder, sorted, without "." and "..".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        CFileFind finder;
        BOOL bMore = finder.FindFile(Path("*"));
        while (bMore) {
            bMore = finder.FindNextFile();
            if (!finder.IsDots())
                names.push_back(finder.GetFileName().str());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    void Empty() const
    {
        for (const std::string& name : Names()) {
            const CString strPath = Path(name.c_str());
            ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
            if (!::DeleteFileA(strPath))
                ::RemoveDirectoryA(strPath);
        }
    }

    CString m_strPath;
};

inline std::string ReadBytes(LPCSTR lpszPath)
{
    std::string bytes;
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[4096];
    DWORD nRead = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &nRead, nullptr) && nRead)
        bytes.append(buffer, nRead);
    ::CloseHandle(h);
    return bytes;
}

inline void WriteBytes(LPCSTR lpszPath, const std::string& bytes)
{
    HANDLE h = ::CreateFileA(lpszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD nWritten = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
    ::CloseHandle(h);
}

// The strings of a note file written by CNoteDocument without compound files.
inline std::string NoteBytes(const std::string& text, int nValue)
{
    std::string bytes("\x04NOTE", 5);
    bytes += static_cast<char>(text.size()); // texts below 255 characters
    bytes += text;
    bytes.append(reinterpret_cast<const char*>(&nValue), 4);
    return bytes;
}

} // namespace doctest
