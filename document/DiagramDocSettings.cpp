/*
 * Keeps two process-wide texts, each a function-local static built on first use, so calls during
 * static initialisation find them constructed.
 */
#include "document/DiagramDocSettings.h"

namespace {

CString& UserName()
{
    static CString s_strUserName;
    return s_strUserName;
}

CString& VersionText()
{
    static CString s_strVersionText;
    return s_strVersionText;
}

} // namespace

void CDiagramDocSettings::SetUserName(LPCSTR lpszUserName) { UserName() = lpszUserName ? lpszUserName : ""; }

// The reference reflects later SetUserName calls; copy it to keep the present text.
const CString& CDiagramDocSettings::GetUserName() { return UserName(); }

void CDiagramDocSettings::SetVersionText(LPCSTR lpszVersionText)
{
    VersionText() = lpszVersionText ? lpszVersionText : "";
}

const CString& CDiagramDocSettings::GetVersionText() { return VersionText(); }
