// COleTemplateServer: makes a document template's documents for containers.
// Registered with the system while the program runs, its class factory makes
// a new embedded document for every object a container creates; the
// registry tells the system which program serves the class.
#pragma once

#include <objbase.h>

#include "framework/String.h"

class CDocTemplate;

class COleTemplateServer {
public:
    COleTemplateServer();
    ~COleTemplateServer();
    COleTemplateServer(const COleTemplateServer&) = delete;
    COleTemplateServer& operator=(const COleTemplateServer&) = delete;

    // The class whose objects are documents of the template.
    void ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate);
    // Offers the class factory to the system (every start);
    // FALSE when the system refused it.
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_dwRegister != 0; }
    // Writes the class for the user who runs the program, under
    // HKCU\Software\Classes: the class id with its program, verbs, user
    // types and presentation formats, and the template's file type id
    // pointing to it. FALSE when a key could not be written.
    BOOL UpdateRegistry();

    // The class id in its registry form, {xxxxxxxx-...}.
    static CString ClassIdString(REFCLSID clsid);

private:
    class CFactory;
    CFactory* m_pFactory;
    DWORD m_dwRegister = 0;
};
