// IActiveViewport: the diagram editor of one view as the dialogs that work
// on it see it: its window, diagram, viewport and zoom steps, and through it
// the selection and the edits it runs.
#pragma once

class CDiagramModel;
class CDiagramViewport;
class CWnd;
class ICommandRunner;
class IEditorSelection;

class IActiveViewport {
public:
    // The view window the editor is attached to (a dialog's owner).
    virtual CWnd* GetHostWnd() const = 0;
    virtual CDiagramModel* GetModel() = 0;
    virtual CDiagramViewport* GetViewport() = 0;
    // The zoom ladder in percent, smallest first.
    virtual int GetZoomLadderSize() const = 0;
    virtual int GetZoomStep(int nIndex) const = 0;
    virtual IEditorSelection* GetEditorSelection() = 0;
    virtual ICommandRunner* GetCommandRunner() = 0;

protected:
    ~IActiveViewport() = default;
};
