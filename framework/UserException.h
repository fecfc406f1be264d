// CUserException: an operation the user stopped or whose input was refused,
// after the user was told why. Whoever catches it shows nothing more.
#pragma once

#include "framework/Exception.h"

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] void AfxThrowUserException();
