/*
 * Fetches a component's connector interface, giving null when the component is null or refuses the
 * query.
 */
#include "model/Component.h"
#include "model/EngineGuids.h"
#include "model/IConnector.h"

IConnector* QueryConnectorInterface(CComponent* pComponent)
{
    void* pAnswer = nullptr;
    if (!pComponent || !pComponent->QueryInterface(IID_IConnector, &pAnswer))
        return nullptr;
    return static_cast<IConnector*>(pAnswer);
}
