// CResourceException: a Windows resource (a device context, a GDI object, a
// resource of the module) could not be had.
#pragma once

#include "framework/Exception.h"

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
};

[[noreturn]] void AfxThrowResourceException();
