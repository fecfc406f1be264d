// The round trip every command must make: a small diagram holding symbols
// with ports and labels, a connector between them, a group, texts, a
// polyline and a picture; a command built for it is executed, undone,
// redone and undone again through the diagram's history, and each time the
// diagram must store exactly the bytes it stored before (or after) the
// execution. Once the history lets the command go, every reference count
// the diagram's components and values had is back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/DiagramCommand.h"
#include "document/DiagramModel.h"
#include "shapes/GroupComponent.h"

class CRoundTripDiagram {
public:
    // Builds the diagram; every component in it has a name that Get finds.
    CRoundTripDiagram();
    ~CRoundTripDiagram();
    CRoundTripDiagram(const CRoundTripDiagram&) = delete;
    CRoundTripDiagram& operator=(const CRoundTripDiagram&) = delete;

    CDiagramModel* Diagram() const { return m_pDiagram; }
    // The component built under that name: "RectA", "RectB", "Ellipse",
    // "Text", "Note", "Picture", "Polyline", "Group" (holding "InnerRect"
    // and "InnerText"), "SymbolA" and "SymbolB" (each a rectangle, a label
    // and an extra port "PortA"/"PortB"), "Connector" (from PortA to
    // PortB), "Loose" (a snap point standing alone).
    CComponent* Get(const char* pszName) const;
    // A list of the named components, in the order given.
    void ListOf(CComponentList* pList, std::initializer_list<const char*> names) const;
    // Every component reachable from the diagram: the tree, the symbols'
    // ports and the background's tree.
    std::vector<CComponent*> AllComponents() const;

private:
    CDiagramModel* m_pDiagram;
    std::map<std::string, CComponent*> m_byName;
};

// The command given, holding the named components of the fixture.
inline CDiagramCommand* WithComponents(CDiagramCommand* pCommand, CRoundTripDiagram& fixture,
                                       std::initializer_list<const char*> names)
{
    CComponentList list;
    fixture.ListOf(&list, names);
    pCommand->AddComponents(&list);
    return pCommand;
}

// A new command of the class on the fixture's diagram, holding the named
// components.
template <class TCommand>
TCommand* CommandOn(CRoundTripDiagram& fixture, std::initializer_list<const char*> names)
{
    TCommand* pCommand = new TCommand(fixture.Diagram());
    WithComponents(pCommand, fixture, names);
    return pCommand;
}

// The diagram's state as bytes: its component record with every child, the
// background, the styles and the layers.
std::vector<BYTE> DiagramBytes(CDiagramModel* pDiagram);

struct RoundTripCase {
    typedef std::function<CDiagramCommand*(CRoundTripDiagram&)> Maker;
    typedef std::function<void(CRoundTripDiagram&)> Preparer;

    RoundTripCase(const char* pszName, Maker maker, bool bChanges = true, Preparer preparer = nullptr)
        : name(pszName), make(std::move(maker)), changes(bChanges), prepare(std::move(preparer))
    {}

    const char* name;
    // Builds the command on the fixture (the test owns it until the history
    // takes it); null skips nothing: it fails the case.
    Maker make;
    // False for a command that by its nature leaves the diagram as it was.
    bool changes;
    // Changes the fixture first, before the reference counts are taken
    // (null: the fixture as built).
    Preparer prepare;
};

// Execute, undo, redo, undo on a fresh fixture; bytes and reference counts
// checked at each step.
void ExpectCommandRoundTrip(const RoundTripCase& testCase);

inline std::ostream& operator<<(std::ostream& os, const RoundTripCase& testCase) { return os << testCase.name; }
