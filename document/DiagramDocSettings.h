// What the application tells every diagram document that the document
// cannot find out for itself: the user name from the options, which each new
// document writes into its file, and the version text that the summary
// carries as the application name. The application sets both at start-up;
// the document library never reaches up into the application for them.
#pragma once

#include "framework/String.h"

class CDiagramDocSettings {
public:
    // Taken by each document when it is constructed.
    static void SetUserName(LPCSTR lpszUserName);
    static const CString& GetUserName();

    // Stored as the summary's application name on creation and every save.
    static void SetVersionText(LPCSTR lpszVersionText);
    static const CString& GetVersionText();
};
