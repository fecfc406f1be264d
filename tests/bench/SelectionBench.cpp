// What the view's selection pays for each change of a large diagram: the
// scale drawing of N top-level components (100,000 by default), ten of them
// selected, and the selection told of a change of properties, of a deletion
// of one component that is not selected and of one that is, of two grouped
// and of their group dissolved. Each is told as the command announces it
// (its change record), and once more as a change that says nothing of what
// it did, which the selection can only answer by walking the whole diagram:
// what every change that might remove components cost before commands
// announced their changes.
//
//   wine build/tests/bench/selection_bench.exe [N]
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "BenchClock.h"
#include "ScaleDiagram.h"
#include "document/GroupCommands.h"
#include "document/InsertDeleteCommands.h"
#include "document/PropertyCommands.h"
#include "editing/Selection.h"
#include "model/NumberProperty.h"
#include "model/PropertyIds.h"

namespace {

// A change that does not say what it did.
class CUntoldChange : public CDiagramCommand {
public:
    explicit CUntoldChange(IDiagramModel* pReceiver) : CDiagramCommand(pReceiver) {}
    int GetTypeID() override { return 0; }
};

// The time of one notice of the command, averaged over the repeats.
double PerNotice(CSelection& selection, CDiagramModel* pDiagram, CDiagramCommand* pCommand, int nRepeats)
{
    const double t0 = BenchNow();
    for (int i = 0; i < nRepeats; ++i)
        selection.OnDiagramEvent(pDiagram, pCommand);
    return (BenchNow() - t0) / nRepeats * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int nComponents = argc > 1 ? std::atoi(argv[1]) : 100000;
    SScaleLayout layout(1);
    CDiagramModel* pDiagram = NewScaleDiagram(nComponents, &layout);
    const int nChildren = pDiagram->GetChildCount();
    CSelection selection;
    for (int i = 0; i < 10; ++i)
        selection.Add(pDiagram->GetChild(i * (nChildren / 10)));
    CUntoldChange untold(pDiagram);
    const int nRepeats = 20;

    CNumberProperty* pLayer = new CNumberProperty(PROPID_LAYER);
    pLayer->SetValue(0);
    CSetPropertiesCommand* pProperties = new CSetPropertiesCommand(pDiagram, pLayer, 0x0FFFFFFF);
    pProperties->AddComponent(pDiagram->GetChild(1));
    pDiagram->ExecuteCommand(pProperties);
    const double dProperties = PerNotice(selection, pDiagram, pProperties, nRepeats);

    CDeleteCommand* pOther = new CDeleteCommand(pDiagram);
    pOther->AddComponent(pDiagram->GetChild(2));
    pDiagram->ExecuteCommand(pOther);
    const double dOther = PerNotice(selection, pDiagram, pOther, nRepeats);
    const double dUntold = PerNotice(selection, pDiagram, &untold, nRepeats);

    // Two unselected components grouped, and the group dissolved again.
    CAddToGroupCommand* pGroup = new CAddToGroupCommand(pDiagram);
    pGroup->AddComponent(pDiagram->GetChild(3));
    pGroup->AddComponent(pDiagram->GetChild(4));
    pDiagram->ExecuteCommand(pGroup);
    const double dGrouped = PerNotice(selection, pDiagram, pGroup, nRepeats);
    CUngroupSelectedCommand* pUngroup = new CUngroupSelectedCommand(pDiagram);
    pUngroup->AddComponent(pGroup->GetContainer());
    pDiagram->ExecuteCommand(pUngroup);
    const double dUngrouped = PerNotice(selection, pDiagram, pUngroup, nRepeats);

    CDeleteCommand* pSelected = new CDeleteCommand(pDiagram);
    pSelected->AddComponent(selection[5]);
    pDiagram->ExecuteCommand(pSelected);
    const int nBefore = selection.GetSize();
    const double dSelected = PerNotice(selection, pDiagram, pSelected, 1);
    const int nAfter = selection.GetSize();

    std::printf("selection of 10 in %d top-level components, time per notice:\n", nChildren);
    std::printf("  a change that does not say what it did (the whole diagram walked): %9.3f ms\n", dUntold);
    std::printf("  properties of one changed, as announced:                           %9.3f ms\n", dProperties);
    std::printf("  one unselected component deleted, as announced:                    %9.3f ms\n", dOther);
    std::printf("  two unselected components grouped, as announced:                   %9.3f ms\n", dGrouped);
    std::printf("  their group dissolved, as announced:                               %9.3f ms\n", dUngrouped);
    std::printf("  one selected component deleted, as announced:                      %9.3f ms (selection %d -> %d)\n",
                dSelected, nBefore, nAfter);
    selection.RemoveAll();
    pDiagram->GetOwnHistory().Clear();
    pDiagram->Release();
    return nBefore == 10 && nAfter == 9 ? 0 : 1;
}
