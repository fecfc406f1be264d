/*
 * Turns the string-table number supplied by an exception class into text cut to the caller's
 * buffer, and throws the property conversion error for callers.
 */
#include "model/LVException.h"

#include <algorithm>
#include <cstring>

#include "framework/String.h"
#include "model/LVPropCvtException.h"
#include "resources/resource.h"

CLVException::~CLVException() = default;

UINT CLVException::GetMessageId() const { return 0; }

BOOL CLVException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    const UINT nId = GetMessageId();
    CString text;
    if (nId == 0 || !text.LoadString(nId) || !lpszError || nMaxError == 0)
        return FALSE;
    // One byte is kept for the terminator, so a 10-byte buffer takes at most 9 characters;
    // nMaxError is not 0 here, so the subtraction cannot wrap.
    const size_t nCopy = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, text.GetString(), nCopy);
    lpszError[nCopy] = '\0';
    return TRUE;
}

CLVPropCvtException::~CLVPropCvtException() = default;

UINT CLVPropCvtException::GetMessageId() const { return IDS_PROP_CONVERSION_ERROR; }

void ThrowPropCvtException() { throw new CLVPropCvtException; }
