/*
 * Registers the exception's runtime class and throws it as a heap object.
 */
#include "framework/UserException.h"

IMPLEMENT_DYNAMIC(CUserException, CException)

void AfxThrowUserException() { throw new CUserException; }
