// The callback through which a symbol hands out the interfaces it finds while
// walking the connection graph: the connectors attached to it, or the symbols
// at their far ends. The collector takes its own reference on what it keeps.
#pragma once

template <class TInterface>
class ICollector {
public:
    // Keeps the interface; answers its index among those kept.
    virtual int Add(TInterface* pInterface) = 0;
    virtual bool Contains(TInterface* pInterface) = 0;

protected:
    ~ICollector() = default;
};
