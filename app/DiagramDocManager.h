// CDiagramDocManager: the application's document manager. Its file prompts
// (File > Open, File > Save As) use the program's Open/Save dialog with the
// places bar.
#pragma once

#include "framework/DocManager.h"

class CDiagramDocManager : public CDocManager {
public:
    CDiagramDocManager() = default;

    BOOL DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate) override;
};
