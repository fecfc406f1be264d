// CPropertyListSheet: the Format sheet over a list of property values (the
// canvas defaults or a style) instead of a selection. It reads the records
// from the values and writes the changes straight back into them; no command
// is built.
#pragma once

#include "dialogs/FormatSheet.h"

class CPropertyListSheet : public CFormatSheet {
public:
    CPropertyListSheet(CPropertyValueList* pList, CDiagramViewport* pViewport, LPCSTR pszTitle, CWnd* pParentWnd,
                       int nStartPage);

    INT_PTR DoModal() override;
    void RestoreIfApplied(CPropertyValueList* pList);

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnApply() override;

    CPropertyValueList* m_pList;
};
