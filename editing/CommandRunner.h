// ICommandRunner: the edits that panes and dialogs ask of a diagram editor.
// Each builds one command and runs it through the diagram's history, which
// then owns it; the answer is that command, or null when it did not run.
#pragma once

#include <windows.h>

class CComponent;
template <class TElement>
class CObjectList;
typedef CObjectList<CComponent*> CComponentList;
class CDiagramCommand;

class ICommandRunner {
public:
    // Gives every listed text component the text, as one undoable command.
    virtual CDiagramCommand* SetComponentText(CComponentList* pList, LPCSTR pszText) = 0;

protected:
    ~ICommandRunner() = default;
};
