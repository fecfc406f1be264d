// What the Format sheet's files share (defined with the sheet): a
// component's own property values, the Edit group's flags in the order of
// the General page's check boxes, and the loading of property groups into
// the page records. The property list sheet loads its records the same way.
#pragma once

#include <windows.h>

#include "dialogs/FormatRecords.h"

class CComponent;
class CFillProperties;
class CFontProperties;
class CLineProperties;
class CProperty;
class CShadowProperties;

// The component's own value of the property (not one it inherits), or null.
CProperty* FormatOwnValue(CComponent* pComponent, int nId);

// The Edit group's flags behind the General page record's nEdit[0..8].
extern const int kEditSubIds[9];

// Each loads the group into the record; bFirst: the first component of the
// selection (later ones mark the fields where they differ as mixed).
void LoadFontIntoRecord(CTextFormatRecord* pRecord, const CFontProperties& font, BOOL bFirst);
void LoadLineIntoRecord(CShapeFormatRecord* pRecord, const CLineProperties& line, BOOL bFirst);
void LoadFillIntoRecord(CShapeFormatRecord* pRecord, const CFillProperties& fill, BOOL bFirst);
void LoadShadowIntoRecord(CShapeFormatRecord* pRecord, const CShadowProperties& shadow, BOOL bFirst);
