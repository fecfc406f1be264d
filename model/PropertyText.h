// The text forms of property values, shared by every property container:
// a value read as a VARIANT is shown according to its descriptor's flags,
// and an edited text is converted to the descriptor's type.
#pragma once

#include <windows.h>
#include <oleauto.h>

class CPropertyDescriptor;

// The text of a value (plain: converted under the thread locale; colour:
// "0x%08X"; choice: the text of the first equal entry). Answers FALSE when
// the flags have no text form or the value cannot be shown. The value may be
// converted in place; the caller clears it.
BOOL DescriptorValueToText(const CPropertyDescriptor* pDescriptor, VARIANT* pValue, BSTR* pOut);

// The text converted under the thread locale to vt; FALSE when it cannot be.
BOOL TextToVariant(LPCWSTR pszText, VARTYPE vt, VARIANT* pOut);
