/*
 * Formats a SYSTEMTIME by way of std::tm and strftime.
 */
#include "document/TimeText.h"

#include <ctime>

#include "resources/resource.h"

CString FormatTimeText(const SYSTEMTIME& st)
{
    std::tm when = {};
    // tm_year counts from 1900 and tm_mon from 0: March 2024 is 124 and 2.
    when.tm_year = st.wYear - 1900;
    when.tm_mon = st.wMonth - 1;
    when.tm_mday = st.wDay;
    when.tm_hour = st.wHour;
    when.tm_min = st.wMinute;
    when.tm_sec = st.wSecond;
    when.tm_wday = st.wDayOfWeek;
    CString strFormat;
    strFormat.LoadString(IDS_SUMMARY_TIME_FORMAT);
    // At most 127 characters; a longer text is no text.
    char szText[128];
    const size_t nLen = std::strftime(szText, sizeof(szText), strFormat, &when);
    // A failed strftime leaves the buffer undefined; ending it at 0 gives empty text.
    szText[nLen < sizeof(szText) ? nLen : 0] = '\0';
    return CString(szText);
}
