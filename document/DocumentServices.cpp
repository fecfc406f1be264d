/*
 * Holds the pointer to the installed services context and gives the slot accessors one way to it.
 * Each setter writes into the context current at that moment, and values do not move along when
 * another is installed. A context must therefore be installed before its slots are filled through
 * these functions.
 */
#include "document/DocumentServices.h"

#include "document/DiagramDocSettings.h"
#include "document/DiagramPresentation.h"
#include "document/Style.h"

namespace {

CDocumentServices* g_pServices = nullptr;

CDocumentServices& OwnServices()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static CDocumentServices s_services;
    return s_services;
}

} // namespace

CDocumentServices& GetDocumentServices() { return g_pServices != nullptr ? *g_pServices : OwnServices(); }

CDocumentServices* InstallDocumentServices(CDocumentServices* pServices)
{
    // Only the pointer changes hands; neither context is deleted or altered.
    CDocumentServices* pPrevious = g_pServices;
    g_pServices = pServices;
    return pPrevious;
}

// The setters of the slots write into the installed context.

StylePropertiesEditor SetStylePropertiesEditor(StylePropertiesEditor pfnEditor)
{
    StylePropertiesEditor pfnPrevious = GetDocumentServices().pfnStyleEditor;
    GetDocumentServices().pfnStyleEditor = pfnEditor;
    return pfnPrevious;
}

void SetDiagramPresentation(IDiagramPresentation* pPresentation)
{
    GetDocumentServices().pPresentation = pPresentation;
}

IDiagramPresentation* GetDiagramPresentation() { return GetDocumentServices().pPresentation; }

void CDiagramDocSettings::SetUserName(LPCSTR lpszUserName)
{
    GetDocumentServices().strUserName = lpszUserName ? lpszUserName : "";
}

// The reference points into the current context and is valid only as long as that context lives.
const CString& CDiagramDocSettings::GetUserName() { return GetDocumentServices().strUserName; }

void CDiagramDocSettings::SetVersionText(LPCSTR lpszVersionText)
{
    GetDocumentServices().strVersionText = lpszVersionText ? lpszVersionText : "";
}

const CString& CDiagramDocSettings::GetVersionText() { return GetDocumentServices().strVersionText; }
