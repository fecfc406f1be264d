// The id registry of a diagram, which every component below the diagram
// reaches through its parents (GetModel). The diagram document implements it;
// the component model only calls it.
#pragma once

class CComponent;

class IIdRegistry {
public:
    // A fresh id: non-zero and not in use.
    virtual int NewId() = 0;
    // Maps the id to the component and stores it there. Id 0 answers false;
    // an id already mapped answers whether it is mapped to that component.
    virtual bool Add(int nId, CComponent* pComponent) = 0;
    // Removes the mapping of the component's current id; false when absent.
    virtual bool Remove(CComponent* pComponent) = 0;
    virtual CComponent* Find(int nId) = 0;

protected:
    ~IIdRegistry() = default;
};
