// The texts of a component's Name, Type and Style properties, read from its
// own values (not its parents'); empty when the component has none.
#pragma once

#include "framework/String.h"

class CComponent;
class CProperty;

CString GetComponentNameText(CComponent* pComponent);
CString GetComponentTypeText(CComponent* pComponent);
CString GetStyleName(CComponent* pComponent);
// The value's text; empty for a value that has none (a group, or a value of
// another kind under a text id in a damaged file).
CString GetValueText(CProperty* pValue);
// The text of the component's own value of nId, or empty.
CString GetOwnPropertyText(CComponent* pComponent, int nId);
