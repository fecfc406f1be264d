// CDocumentServices: what the application hands the diagram documents: the
// services that live above the document library (the style sheet, the views
// that present a diagram to a container) and what a document cannot find
// out for itself (the user name it writes into a new file, the version text
// of the summary). The application builds one services context at start-up
// and installs it; a test builds and installs its own. Every slot starts
// empty: a style cannot be edited and an embedded diagram has no picture
// until it is filled.
#pragma once

#include <windows.h>

#include "framework/String.h"
#include "model/Component.h"

class CDocument;
class IDiagramPresentation;

// Shows the property-list sheet over a style's values (edited in place),
// titled pszTitle; TRUE when the user confirmed with OK.
typedef BOOL (*StylePropertiesEditor)(CDocument* pDocument, CPropertyValueList* pValues, LPCSTR pszTitle);

class CDocumentServices {
public:
    CDocumentServices() = default;
    CDocumentServices(const CDocumentServices&) = delete;
    CDocumentServices& operator=(const CDocumentServices&) = delete;
    virtual ~CDocumentServices() = default;

    StylePropertiesEditor pfnStyleEditor = nullptr;
    IDiagramPresentation* pPresentation = nullptr;
    CString strUserName;
    CString strVersionText;
};

// The installed context; before any is installed, an empty one of the
// library's own.
CDocumentServices& GetDocumentServices();
// Installs the context (null goes back to the library's own) and answers the
// one it replaces. The caller keeps it alive while it is installed.
CDocumentServices* InstallDocumentServices(CDocumentServices* pServices);

// Installs a context for its lifetime and puts the previous one back.
class CDocumentServicesScope {
public:
    explicit CDocumentServicesScope(CDocumentServices* pServices) : m_pPrevious(InstallDocumentServices(pServices)) {}
    ~CDocumentServicesScope() { InstallDocumentServices(m_pPrevious); }
    CDocumentServicesScope(const CDocumentServicesScope&) = delete;
    CDocumentServicesScope& operator=(const CDocumentServicesScope&) = delete;

private:
    CDocumentServices* m_pPrevious;
};
