#include "framework/RecentFileList.h"

#include <algorithm>
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"

namespace {

bool IsSeparator(char ch) { return ch == '\\' || ch == '/'; }

// Where the file name of a path starts: after its last separator or drive.
size_t NameStart(const std::string& path)
{
    const size_t n = path.find_last_of("\\/:");
    return n == std::string::npos ? 0 : n + 1;
}

// The length of the part of a path that is never cut: "C:\", "\\server\share\"
// or a leading "\"; none for a relative path.
size_t RootLength(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':')
        return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // Past the server and the share, each ending in a separator.
        size_t n = 2;
        for (int part = 0; part < 2 && n < path.size(); ++part) {
            while (n < path.size() && !IsSeparator(path[n]))
                ++n;
            if (n < path.size())
                ++n;
        }
        return n;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

} // namespace

void AfxAbbreviateName(CString& strPath, int cchMax, BOOL bAtLeastName)
{
    const std::string path = strPath.str();
    if (static_cast<int>(path.size()) <= cchMax)
        return;
    const size_t nameStart = NameStart(path);
    const size_t root = RootLength(path);
    // The first candidate that fits keeps the most folders.
    for (size_t p = path.find_first_of("\\/", root); p != std::string::npos && p < nameStart;
         p = path.find_first_of("\\/", p + 1)) {
        if (root + 3 + (path.size() - p) <= static_cast<size_t>(std::max(cchMax, 0))) {
            strPath = CString(path.substr(0, root) + "..." + path.substr(p));
            return;
        }
    }
    const std::string name = path.substr(nameStart);
    if (static_cast<int>(name.size()) <= cchMax || bAtLeastName)
        strPath = CString(name);
    else
        strPath.Empty();
}

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(std::clamp(nSize, 0, AFX_MRU_MAX_COUNT)), m_arrNames(static_cast<size_t>(m_nSize)),
      m_strSectionName(lpszSection), m_strEntryFormat(lpszEntryFormat), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen)
{}

void CRecentFileList::Add(LPCSTR lpszPathName)
{
    if (m_nSize == 0 || lpszPathName == nullptr || *lpszPathName == '\0')
        return;
    const CString strFull = AfxFullPath(lpszPathName);
    // The same file further down moves up; a new one pushes the last out.
    // The names held were made full as they came in (or were read back as
    // they were written): they are compared as they stand, without asking
    // the file system about each of them again at every open.
    int i = 0;
    while (i < m_nSize - 1 && ::lstrcmpiA(m_arrNames[i], strFull) != 0)
        ++i;
    for (; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strFull;
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    m_arrNames.erase(m_arrNames.begin() + nIndex);
    m_arrNames.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    const std::string& path = m_arrNames[nIndex].str();
    const size_t nameStart = NameStart(path);
    // The folder of the file as the current directory would read: no
    // separator at its end unless it is a root.
    size_t dirLength = nameStart;
    if (dirLength > 0 && IsSeparator(path[dirLength - 1]) && dirLength > RootLength(path))
        --dirLength;
    const bool bInCurDir = lpszCurDir != nullptr && nCurDir > 0 && nameStart > 0 &&
                           CString(path.substr(0, dirLength)).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0;
    strName = bInCurDir ? CString(path.substr(nameStart)) : m_arrNames[nIndex];
    if (m_nMaxDisplayLength != -1)
        AfxAbbreviateName(strName, m_nMaxDisplayLength, bAtLeastName);
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI)
{
    CMenu* pMenu = pCmdUI->m_pMenu;
    if (m_strOriginal.IsEmpty() && pMenu != nullptr)
        pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);

    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // Items of a list that has since emptied go; the first stays as
        // the menu had it.
        if (pMenu != nullptr) {
            for (UINT i = 1; i < AFX_MRU_MAX_COUNT; ++i)
                pMenu->DeleteMenu(pCmdUI->m_nID + i, MF_BYCOMMAND);
            pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
        }
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == nullptr)
        return;

    for (int i = 0; i < m_nSize; ++i)
        pMenu->DeleteMenu(pCmdUI->m_nID + static_cast<UINT>(i), MF_BYCOMMAND);
    char szCurDir[MAX_PATH];
    DWORD nCurDir = ::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    if (nCurDir >= MAX_PATH)
        nCurDir = 0;
    for (int i = 0; i < m_nSize; ++i) {
        CString strName;
        if (!GetDisplayName(strName, i, szCurDir, static_cast<int>(nCurDir)))
            break;
        // An ampersand of the name is no mnemonic.
        strName.Replace("&", "&&");
        // 1 to 9 and 10 (as 1&0) are typed; later numbers are only shown.
        const UINT nItem = static_cast<UINT>(i) + 1 + m_nStart;
        CString strText;
        if (nItem < 10)
            strText.Format("&%u %s", nItem, strName.GetString());
        else if (nItem == 10)
            strText.Format("1&0 %s", strName.GetString());
        else
            strText.Format("%u %s", nItem, strName.GetString());
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, pCmdUI->m_nID++, strText);
    }
    // The caller's walk through the menu goes on after the last new item.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nIndexMax = static_cast<UINT>(pMenu->GetMenuItemCount());
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, strEntry, "");
    }
}

void CRecentFileList::WriteList()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // Start from an empty section, so that entries removed since the list
    // was read do not come back next time.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[i].IsEmpty())
            continue;
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[i]);
    }
}
