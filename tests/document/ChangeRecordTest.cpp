// What the container, connection and snap-point commands tell their
// listeners they did, executed and undone through the history, and what a
// notice's record carries.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "CommandRoundTrip.h"
#include "common/StackEventSink.h"
#include "document/ConnectCommands.h"
#include "document/GroupCommands.h"
#include "document/NotifyCommand.h"
#include "document/SnapPointCommands.h"
#include "shapes/GroupComponent.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"

namespace {

// Keeps, as text, the last record of a change the diagram handed out:
// "Inserted[G] Reordered[RectA,RectB]", a component the test made shows as
// "*", and "+background" ends a record that changed the background.
class CLastChange : public CStackEventSink {
public:
    // Maps each named component to its name and then subscribes. Components are looked up by
    // pointer, so one that is not in the map, such as a group made by a command, comes out as "*".
    CLastChange(CRoundTripDiagram& fixture, std::initializer_list<const char*> names) : m_pDiagram(fixture.Diagram())
    {
        for (const char* pszName : names)
            m_names[fixture.Get(pszName)] = pszName;
        m_pDiagram->Advise(this);
    }
    ~CLastChange() { m_pDiagram->Unadvise(this); }

    void OnDiagramEvent(IDiagramModel*, CDiagramCommand* pCommand) override
    {
        CChangeRecord* pChange = pCommand->GetChange();
        // Commands without a record and notices are passed over and leave the last text standing.
        if (!pChange || pChange->IsNotice())
            return;
        // Indexed by the kind of a part, so the order here has to match the values GetKind
        // returns.
        static const char* const kKinds[] = {"Inserted", "Removed", "Renamed", "Reordered", "PropertiesChanged"};
        std::string text;
        for (int n = 0; n < pChange->GetPartCount(); ++n) {
            CComponentList* pList = pChange->GetComponents(n);
            if (pList->GetSize() == 0)
                continue;
            text += std::string(text.empty() ? "" : " ") + kKinds[pChange->GetKind(n)] + "[";
            for (int i = 0; i < pList->GetSize(); ++i) {
                auto found = m_names.find((*pList)[i]);
                text += (i ? "," : "") + (found != m_names.end() ? found->second : std::string("*"));
            }
            text += "]";
        }
        if (pChange->ChangesBackground())
            text += " +background";
        m_strLast = text;
    }

    // Hands out the text and empties it, so a step that sends no record gives "" afterwards and
    // cannot pass on the text of the step before.
    std::string Take()
    {
        std::string last;
        last.swap(m_strLast);
        return last;
    }

private:
    CDiagramModel* m_pDiagram;
    std::map<CComponent*, std::string> m_names;
    std::string m_strLast;
};

// The new group is unknown to the listener's names and so appears as "*". The local reference ends
// with this function; after that the group lasts only as long as something else holds it.
CDiagramCommand* Grouping(CRoundTripDiagram& fixture)
{
    CAddToGroupCommand* pCommand = CommandOn<CAddToGroupCommand>(fixture, {"RectA", "RectB"});
    const CRefPtr<CComponent> pGroup(new CGroupComponent);
    pCommand->SetContainer(pGroup.Get());
    return pCommand;
}

CDiagramCommand* MakingSymbol(CRoundTripDiagram& fixture)
{
    CMakeSymbolCommand* pCommand = CommandOn<CMakeSymbolCommand>(fixture, {"RectA", "Ellipse"});
    const CRefPtr<CSymbolComponent> pSymbol(new CSymbolComponent);
    pSymbol->Create();
    pCommand->SetSymbol(pSymbol.Get());
    return pCommand;
}

// Needs no selection, since the path and the two ports are set directly. The static_casts are
// unchecked, so PortA and PortB have to be snap points in the fixture.
CDiagramCommand* Connecting(CRoundTripDiagram& fixture)
{
    CConnectCommand* pCommand = new CConnectCommand(fixture.Diagram());
    const POINT path[] = {{10, 10}, {200, 10}};
    pCommand->SetPoints(path, 2);
    pCommand->SetSourcePort(static_cast<CSnapPoint*>(fixture.Get("PortA")));
    pCommand->SetTargetPort(static_cast<CSnapPoint*>(fixture.Get("PortB")));
    return pCommand;
}

CDiagramCommand* MovingPort(CRoundTripDiagram& fixture)
{
    CConnectPortCommand* pCommand = CommandOn<CConnectPortCommand>(fixture, {"PortA"});
    pCommand->SetOffset(10, 0);
    pCommand->SetTargetPort(static_cast<CSnapPoint*>(fixture.Get("PortB")));
    return pCommand;
}

template <class TCommand>
CDiagramCommand* OnSymbolA(CRoundTripDiagram& fixture, const char* pszSnapPoint)
{
    TCommand* pCommand = CommandOn<TCommand>(fixture, {pszSnapPoint});
    pCommand->SetSymbol(static_cast<CSymbolComponent*>(fixture.Get("SymbolA")));
    return pCommand;
}

} // namespace

// Every kind of command tells what it did in its record, for its execution,
// its undo and its redo alike: a listener needs no command type to follow
// the tree.
TEST(ChangeRecord, EachCommandSaysWhatItDid)
{
    // Undo keeps the order of the parts and swaps Inserted with Removed: "Inserted[*]
    // Removed[RectA,Ellipse]" comes back as "Removed[*] Inserted[RectA,Ellipse]". Reordered and
    // PropertiesChanged read the same both ways. In the ungroup case RectA is selected too, but
    // the record does not name it.
    const struct {
        const char* pszName;
        std::function<CDiagramCommand*(CRoundTripDiagram&)> make;
        const char* pszDone;
        const char* pszUndone;
    } cases[] = {
        {"group", Grouping, "Inserted[*] Reordered[RectA,RectB]", "Removed[*] Reordered[RectA,RectB]"},
        {"ungroup", [](CRoundTripDiagram& f) { return CommandOn<CUngroupSelectedCommand>(f, {"Group", "RectA"}); },
         "Removed[Group] Reordered[InnerRect,InnerText]", "Inserted[Group] Reordered[InnerRect,InnerText]"},
        {"make symbol", MakingSymbol, "Inserted[*] Removed[RectA,Ellipse]", "Removed[*] Inserted[RectA,Ellipse]"},
        {"set background",
         [](CRoundTripDiagram& f) { return CommandOn<CSetBackgroundCommand>(f, {"RectA", "Ellipse"}); },
         "Inserted[*] Reordered[RectA,Ellipse] +background", "Removed[*] Reordered[RectA,Ellipse] +background"},
        {"connect", Connecting, "Inserted[*]", "Removed[*]"},
        {"move a port onto another", MovingPort, "PropertiesChanged[SymbolA,SymbolB]",
         "PropertiesChanged[SymbolA,SymbolB]"},
        {"add a loose snap point", [](CRoundTripDiagram& f) { return OnSymbolA<CAddSnapPointCommand>(f, "Loose"); },
         "Reordered[Loose] PropertiesChanged[SymbolA]", "Reordered[Loose] PropertiesChanged[SymbolA]"},
        {"remove a port", [](CRoundTripDiagram& f) { return OnSymbolA<CRemoveSnapPointCommand>(f, "PortA"); },
         "Removed[PortA] PropertiesChanged[SymbolA]", "Inserted[PortA] PropertiesChanged[SymbolA]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A fresh diagram for each case, so that tree and history start alike. It is declared
        // before the listener and so destroyed after it, which the listener's Unadvise needs.
        CRoundTripDiagram fixture;
        CLastChange last(fixture, {"RectA", "RectB", "Ellipse", "Group", "InnerRect", "InnerText", "SymbolA",
                                   "SymbolB", "PortA", "PortB", "Loose"});
        CDiagramCommand* pCommand = c.make(fixture);
        ASSERT_EQ(1, fixture.Diagram()->ExecuteCommand(pCommand));
        EXPECT_EQ(c.pszDone, last.Take());
        ASSERT_NE(nullptr, fixture.Diagram()->Undo());
        EXPECT_EQ(c.pszUndone, last.Take());
        ASSERT_NE(nullptr, fixture.Diagram()->Redo());
        EXPECT_EQ(c.pszDone, last.Take());
    }
}

// Clearing the background gives its children back to the drawing; the
// emptied group leaves it, and its undo brings the group back.
TEST(ChangeRecord, ClearingTheBackgroundSaysWhatCameOut)
{
    CRoundTripDiagram fixture;
    CLastChange last(fixture, {"RectA", "Ellipse"});
    ASSERT_EQ(1, fixture.Diagram()->ExecuteCommand(CommandOn<CSetBackgroundCommand>(fixture, {"RectA", "Ellipse"})));
    // Drops the record of setting the background, so the next text can come only from clearing it.
    last.Take();
    ASSERT_EQ(1, fixture.Diagram()->ExecuteCommand(new CClearBackgroundCommand(fixture.Diagram())));
    // The emptied group was made by the first command and is not in the names, hence "*"; the
    // children stay in the diagram and count as reordered.
    EXPECT_EQ("Removed[*] Reordered[RectA,Ellipse] +background", last.Take());
    ASSERT_NE(nullptr, fixture.Diagram()->Undo());
    EXPECT_EQ("Inserted[*] Reordered[RectA,Ellipse] +background", last.Take());
}

// A notice says its code; the title and library notices carry their name,
// the others none, and only the notices that may take components without
// naming them ask a listener to look at the whole diagram.
TEST(ChangeRecord, ANoticeSaysItsCodeAndName)
{
    CRoundTripDiagram fixture;
    // An array and not a pointer to a literal, because the payload is a pointer to non-const void.
    char szName[] = "Basic Shapes";
    // The payload means different things by code: for the library it is the name, for the opened
    // document a diagram pointer that must not be read as text. The title without a payload has no
    // name.
    const struct {
        int nCode;
        void* pPayload;
        const char* pszName;
        bool bMayRemove;
    } cases[] = {
        {NOTIFY_OPEN_LIBRARY, szName, "Basic Shapes", false},
        {NOTIFY_DOCUMENT_TITLE, nullptr, nullptr, false},
        {NOTIFY_DOCUMENT_OPENED, fixture.Diagram(), nullptr, false},
        {NOTIFY_SELECTION_CHANGED, nullptr, nullptr, false},
        {NOTIFY_BACKGROUND_CHANGED, nullptr, nullptr, false},
        {NOTIFY_DEFAULTS_RESET, nullptr, nullptr, true},
        {NOTIFY_PAGE_CHANGED, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCode);
        // Never executed: the record is read straight from the notice. The payload is set first,
        // since the name comes from it.
        CNotifyCommand notice(fixture.Diagram(), c.nCode);
        notice.SetPayload(c.pPayload);
        const CChangeRecord* pChange = notice.GetChange();
        ASSERT_NE(nullptr, pChange);
        EXPECT_TRUE(pChange->IsNotice());
        EXPECT_EQ(c.nCode, pChange->GetNotice());
        EXPECT_EQ(c.pszName ? std::string(c.pszName) : "<none>",
                  pChange->GetName() ? std::string(pChange->GetName()) : "<none>");
        EXPECT_EQ(c.bMayRemove, pChange->MayRemove());
        // Holds for all seven codes, also for the two that may remove components: such a notice
        // says that something may have gone, not what.
        EXPECT_FALSE(pChange->NamesWhatLeft());
    }
}
