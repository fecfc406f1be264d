// IEditorSelection: the selection of one diagram editor as panes and
// dialogs see it. They select, deselect and learn the selected components
// through it and never through the editing controller itself.
#pragma once

class CComponent;
template <class TElement>
class CObjectList;
typedef CObjectList<CComponent*> CComponentList;

class IEditorSelection {
public:
    // The selected components in selection order; the last is the primary.
    virtual CComponentList* GetSelection() = 0;
    // Appends the components (in edit mode only); the number added.
    virtual int SelectComponents(CComponentList* pList) = 0;
    // Empties the selection and tells the listeners.
    virtual void ClearSelection() = 0;
    // Empties the selection without notification or repaint.
    virtual void ClearSelectionList() = 0;
    // Removes every occurrence of each listed component; the caller
    // notifies through OnSelectionChanged.
    virtual int DeselectComponents(CComponentList* pList) = 0;
    virtual void OnSelectionChanged(CComponentList* pChanged) = 0;

protected:
    ~IEditorSelection() = default;
};
