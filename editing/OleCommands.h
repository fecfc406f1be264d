// COleCommands: the OLE commands of one editing controller: the object
// properties of the OLE object selected alone.
#pragma once

#include "editing/ControllerCommandTarget.h"

class COleObjectComponent;

class COleCommands : public CControllerCommandTarget {
public:
    using CControllerCommandTarget::CControllerCommandTarget;

    void OnOleEditProperties();
    void OnUpdateOleEditProperties(CCmdUI* pCmdUI);

private:
    COleObjectComponent* GetFirstSelectedOleObject();

    DECLARE_MESSAGE_MAP()
};
