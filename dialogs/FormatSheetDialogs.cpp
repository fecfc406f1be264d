/*
 * Registers the dialog object and the style editor function through which other code opens the
 * Format sheets, and runs the document properties sheet. InstallFormatDialogs only stores the two
 * hooks. A later call through either builds a sheet on the stack, runs it modally and returns its
 * result, so the list and viewport passed in must stay valid until the sheet closes.
 */
#include "dialogs/FormatSheetDialogs.h"

#include "dialogs/DocumentPropSheet.h"
#include "dialogs/PropertyListSheet.h"
#include "document/DiagramDoc.h"
#include "document/Style.h"
#include "editing/DiagramView.h"
#include "editing/FormatDialogs.h"
#include "editing/ViewViewport.h"
#include "resources/res_dialogs_format.h"

namespace {

class CFormatDialogs : public IFormatDialogs {
public:
    INT_PTR RunFormatSheet(CComponentList* pSelection, CDiagramViewport* pViewport, LPCSTR pszTitle,
                           int nStartPage) override
    {
        // The mask -1 has every bit set, so it leaves out none of the records.
        CFormatSheet sheet(pSelection, pViewport, pszTitle, -1, nullptr, nStartPage);
        return sheet.DoModal();
    }
    INT_PTR RunPropertyListSheet(CPropertyValueList* pList, CDiagramViewport* pViewport, LPCSTR pszTitle,
                                 int nStartPage) override
    {
        CPropertyListSheet sheet(pList, pViewport, pszTitle, nullptr, nStartPage);
        return sheet.DoModal();
    }
};

// InstallFormatDialogs hands out this object's address, so it needs static lifetime.
CFormatDialogs g_formatDialogs;

// The style's values through the property-list sheet, measured in the
// document's first diagram view.
BOOL EditStyleProperties(CDocument* pDocument, CPropertyValueList* pValues, LPCSTR pszTitle)
{
    if (!pDocument || !pValues)
        return FALSE;
    CDiagramViewport* pViewport = nullptr;
    POSITION pos = pDocument->GetFirstViewPosition();
    // GetNextView advances pos, and a view of another kind fails the cast and is passed over. With
    // no diagram view the result is FALSE and no sheet opens.
    while (pos && !pViewport) {
        if (CDiagramViewBase* pView = dynamic_cast<CDiagramViewBase*>(pDocument->GetNextView(pos)))
            pViewport = pView->GetViewport();
    }
    if (!pViewport)
        return FALSE;
    CPropertyListSheet sheet(pValues, pViewport, pszTitle, nullptr, 0);
    return sheet.DoModal() == IDOK;
}

} // namespace

void InstallFormatDialogs()
{
    SetFormatDialogs(&g_formatDialogs);
    SetStylePropertiesEditor(&EditStyleProperties);
}

int RunDocumentProperties(CDiagramDoc* pDocument, CWnd* pParentWnd)
{
    if (!pDocument)
        return IDCANCEL;
    CString strFormat, strCaption;
    strFormat.LoadString(IDS_DOCPROP_CAPTION);
    // Format takes variable arguments, so the title goes in as a plain character pointer.
    strCaption.Format(strFormat, static_cast<LPCSTR>(pDocument->GetTitle()));
    CDocumentPropSheet sheet(pDocument, strCaption, -1, pParentWnd, 2);
    return static_cast<int>(sheet.DoModal());
}
