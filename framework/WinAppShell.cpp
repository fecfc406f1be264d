// The shell's file types of the document templates, written for the user
// who runs the program, never for the whole machine.
#include <windows.h>

#include <algorithm>

#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/String.h"
#include "framework/WinApp.h"

namespace {

const char kClassesKey[] = "Software\\Classes\\";

// Sets the default value of HKCU\Software\Classes\<lpszKey>.
BOOL SetClassesValue(const CString& strKey, const CString& strValue)
{
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, CString(kClassesKey) + strKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &hKey, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const LONG lResult = ::RegSetValueExA(hKey, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)strValue),
                                          static_cast<DWORD>(strValue.GetLength() + 1));
    ::RegCloseKey(hKey);
    return lResult == ERROR_SUCCESS;
}

// The default value of a key of the user's classes; empty when there is
// none or it is not a string.
CString GetClassesValue(const CString& strKey)
{
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, CString(kClassesKey) + strKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return CString();
    char szValue[MAX_PATH] = {};
    DWORD dwType = 0;
    DWORD cbValue = sizeof(szValue) - 1;
    const LONG lResult =
        ::RegQueryValueExA(hKey, nullptr, nullptr, &dwType, reinterpret_cast<BYTE*>(szValue), &cbValue);
    ::RegCloseKey(hKey);
    if (lResult != ERROR_SUCCESS || dwType != REG_SZ)
        return CString();
    szValue[std::min<DWORD>(cbValue, sizeof(szValue) - 1)] = '\0';
    return CString(szValue);
}

} // namespace

BOOL CWinApp::RegisterShellFileTypes(BOOL bCompat)
{
    if (m_pDocManager == nullptr)
        return TRUE;
    char szModule[MAX_PATH] = {};
    const DWORD nLength = ::GetModuleFileNameA(m_hInstance, szModule, MAX_PATH);
    if (nLength == 0 || nLength >= MAX_PATH)
        return FALSE;
    // The program and the file each travel as one quoted argument, so that
    // a path with spaces is never split into several.
    CString strProgram;
    strProgram.Format("\"%s\"", szModule);
    BOOL bAll = TRUE;
    for (POSITION pos = m_pDocManager->GetFirstDocTemplatePosition(); pos != nullptr;) {
        CDocTemplate* pTemplate = m_pDocManager->GetNextDocTemplate(pos);
        CString strType, strTypeName, strExt;
        if (!pTemplate->GetDocString(strType, CDocTemplate::regFileTypeId) || strType.IsEmpty())
            continue;
        pTemplate->GetDocString(strTypeName, CDocTemplate::regFileTypeName);
        if (strTypeName.IsEmpty())
            strTypeName = strType;
        BOOL bOk = SetClassesValue(strType, strTypeName);
        struct Verb {
            LPCSTR pszName;
            LPCSTR pszArguments;
            LPCSTR pszDde;
        };
        const Verb verbs[] = {{"open", "\"%1\"", "[open(\"%1\")]"},
                              {"print", "/p \"%1\"", "[print(\"%1\")]"},
                              {"printto", "/pt \"%1\" \"%2\" \"%3\" \"%4\"", "[printto(\"%1\",\"%2\",\"%3\",\"%4\")]"}};
        for (const Verb& verb : verbs) {
            if (!bCompat && lstrcmpA(verb.pszName, "open") != 0)
                continue;
            const CString strVerb = strType + "\\shell\\" + verb.pszName;
            bOk = bOk && SetClassesValue(strVerb + "\\command", strProgram + " " + verb.pszArguments);
            if (m_atomApp != 0)
                bOk = bOk && SetClassesValue(strVerb + "\\ddeexec", verb.pszDde);
        }
        // The extension goes to this type unless another type has it.
        if (pTemplate->GetDocString(strExt, CDocTemplate::filterExt) && strExt.GetLength() > 1 && strExt[0] == '.') {
            const CString strOwner = GetClassesValue(strExt);
            if (strOwner.IsEmpty() || strOwner == strType)
                bOk = bOk && SetClassesValue(strExt, strType);
        }
        bAll = bAll && bOk;
    }
    return bAll;
}

void CWinApp::WinHelp(DWORD_PTR, UINT) { m_bHelpMode = FALSE; }
