// CExportCommands: the export and page commands of one editing controller:
// Export (a picture file or an enhanced metafile of the drawing) and Page
// Setup.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CExportCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnFileExport();
    void OnFilePageSetup();
    void OnUpdateFilePageSetup(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
