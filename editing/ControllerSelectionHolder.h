// CControllerSelectionHolder: what one editing controller keeps of the
// diagram's components besides its selection (the format cache, the
// keyboard target, the component a press hit and a running gesture's work
// list and ports), as the selection's holder: when components leave the
// diagram it drops them, and a gesture on one of them ends.
#pragma once

#include "editing/Selection.h"

class CDiagramController;

class CControllerSelectionHolder : public ISelectionHolder {
public:
    explicit CControllerSelectionHolder(CDiagramController& controller) : m_controller(controller) {}
    CControllerSelectionHolder(const CControllerSelectionHolder&) = delete;
    CControllerSelectionHolder& operator=(const CControllerSelectionHolder&) = delete;

    bool HoldsComponents() override;
    void DropGoneComponents(const CComponentPresence& present, int nLost) override;

private:
    CDiagramController& m_controller;
};
