// The text test of Find and Replace: a substring search over the program's
// multi-byte text, optionally ignoring letter case and optionally only as a
// whole word (a match touching a letter, a digit, "_" or a byte above 127
// does not count).
#pragma once

#include "framework/String.h"

// The byte offset of the first match at or after nStart, or -1.
int FindTextMatch(const CString& strText, const CString& strWhat, int nStart, BOOL bMatchCase, BOOL bWholeWord);
// Every match replaced by strWith; the number replaced.
int ReplaceTextMatches(CString& strText, const CString& strWhat, const CString& strWith, BOOL bMatchCase,
                       BOOL bWholeWord);
