/*
 * Builds a CW2KFileDialog on the stack for each prompt and passes it, with the caller's arguments,
 * to RunFilePrompt, whose result it returns.
 */
#include "app/DiagramDocManager.h"

#include "dialogs/W2KFileDialog.h"

BOOL CDiagramDocManager::DoPromptFileName(CString& rFileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                          CDocTemplate* pTemplate)
{
    CW2KFileDialog dlgFile(bOpenFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    return RunFilePrompt(dlgFile, rFileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}
