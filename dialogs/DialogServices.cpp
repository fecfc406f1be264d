/*
 * Looks up the services context at each call and keeps the folder callback inside it. The callback
 * lands in whichever context is found at that moment, so the application's context has to be
 * installed first.
 */
#include "dialogs/DialogServices.h"

#include <utility>

CDialogServices& GetDialogServices()
{
    if (auto* pServices = dynamic_cast<CDialogServices*>(&GetDocumentServices()))
        return *pServices;
    static CDialogServices s_services;
    return s_services;
}

DiagramsFolderSource SetDiagramsFolderSource(DiagramsFolderSource source)
{
    DiagramsFolderSource& slot = GetDialogServices().diagramsFolder;
    DiagramsFolderSource previous = std::move(slot);
    slot = std::move(source);
    return previous;
}

CString GetDiagramsFolder()
{
    const DiagramsFolderSource& source = GetDialogServices().diagramsFolder;
    return source ? source() : CString();
}
