// CExportCommands: the export and page commands of one editing controller:
// Export (a picture file or an enhanced metafile of the drawing) and Page
// Setup.
#pragma once

#include "editing/ControllerCommandTarget.h"

class CExportCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnFileExport();
    // Writes the export for the filter index (1 BMP ... 6 TGA, 7 EMF); a
    // failed write leaves no file behind.
    BOOL ExportDrawing(LPCSTR lpszPath, int nFilterIndex, const struct CExportOptions& options);
    void OnFilePageSetup();
    void OnUpdateFilePageSetup(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
