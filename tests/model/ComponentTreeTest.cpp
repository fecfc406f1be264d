// The component object: default values, copies, the child tree, ids in the
// diagram's registry and layer settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComponentTestSupport.h"
#include "model/EngineGuids.h"
#include "model/Property.h"
#include "model/ShadowProperties.h"
#include "resources/resource.h"

namespace {

std::vector<int> PropertyIds(const CComponent& component)
{
    std::vector<int> ids;
    for (int i = 0; i < component.GetPropertyValueCount(); ++i)
        ids.push_back(component.GetPropertyValueAt(i)->GetId());
    return ids;
}

} // namespace

TEST(ComponentTree, DefaultsListNewestFirstAndACopySharesThemInReverse)
{
    CComponent* pSource = NewHeld<CComponent>();
    EXPECT_EQ((std::vector<int>{380, 370, 10, 410, 360, 350, 340, 50}), PropertyIds(*pSource));
    EXPECT_EQ(1, LongOf(*pSource, PROPID_VISIBLE));
    EXPECT_EQ(3u, ColorOf(*pSource, PROPID_LAYER_FLAGS));
    CString strStyle;
    ASSERT_TRUE(pSource->GetStringValue(PROPID_STYLE, &strStyle));
    EXPECT_STREQ("Basic Style", strStyle);

    pSource->Translate(5, 7);
    CComponent* pCopy = pSource->Clone();
    pCopy->AddRef();
    EXPECT_EQ((std::vector<int>{50, 340, 350, 360, 410, 10, 370, 380}), PropertyIds(*pCopy));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pSource->GetPropertyValueAt(i), pCopy->GetPropertyValueAt(7 - i)) << i;
    ASSERT_NE(nullptr, pCopy->GetTransform());
    EXPECT_NE(pSource->GetTransform(), pCopy->GetTransform());
    EXPECT_EQ(5.0f, pCopy->GetTransform()->dx);
    pCopy->Release();
    pSource->Release();
}

TEST(ComponentTree, TheOwnedObjectTransformAndTrackingFlagStandApart)
{
    // A copy takes the transform and the tracking flag, never the owned
    // object; clearing one of them leaves the others.
    CComponent* pSource = NewHeld<CComponent>();
    CObject* pOwned = new CTransform;
    pSource->SetOwnedObject(pOwned);
    pSource->SetTrackingFlag(TRUE);
    CComponent* pCopy = pSource->Clone();
    pCopy->AddRef();
    EXPECT_EQ(nullptr, pCopy->GetOwnedObject());
    EXPECT_EQ(nullptr, pCopy->GetTransform());
    EXPECT_TRUE(pCopy->GetTrackingFlag());
    EXPECT_FALSE(pCopy->IsConstructedForLoad());

    pSource->Translate(3, 4);
    ASSERT_NE(nullptr, pSource->GetTransform());
    EXPECT_EQ(pOwned, pSource->GetOwnedObject());
    pSource->SetTransform(nullptr);
    EXPECT_EQ(nullptr, pSource->GetTransform());
    EXPECT_EQ(pOwned, pSource->GetOwnedObject());
    pSource->SetOwnedObject(nullptr);
    EXPECT_EQ(nullptr, pSource->GetOwnedObject());
    pSource->SetTrackingFlag(FALSE);
    EXPECT_FALSE(pSource->GetTrackingFlag());
    EXPECT_TRUE(pCopy->GetTrackingFlag());
    pCopy->Release();
    pSource->Release();
}

TEST(ComponentTree, OneCountServesEveryInterface)
{
    CComponent* pComponent = NewHeld<CComponent>();
    void* pContainer = nullptr;
    void* pContainer2 = nullptr;
    void* pGraphic = nullptr;
    ASSERT_TRUE(pComponent->QueryInterface(IID_IPropertyContainer, &pContainer));
    ASSERT_TRUE(pComponent->QueryInterface(IID_IPropertyContainer2, &pContainer2));
    ASSERT_TRUE(pComponent->QueryInterface(IID_IGraphic, &pGraphic));
    EXPECT_EQ(pContainer, pContainer2);
    EXPECT_EQ(static_cast<void*>(pComponent->GetGraphicInterface()), pGraphic);
    AddRefInterface(pComponent->GetBoundsInterface());
    ReleaseInterface(static_cast<IPropertyContainer*>(pContainer));
    EXPECT_EQ(1, pComponent->GetRefCount());
    EXPECT_EQ(0, pComponent->Release());
}

TEST(ComponentTree, ChildrenKeepTheirIndexesAndParents)
{
    CComponent* pParent = NewHeld<CComponent>();
    CComponent* a = new CComponent;
    CComponent* b = new CComponent;
    CComponent* c = new CComponent;
    EXPECT_TRUE(pParent->AppendChild(a));
    EXPECT_TRUE(pParent->AppendChild(c));
    EXPECT_FALSE(pParent->InsertChild(b, 3));
    EXPECT_FALSE(pParent->InsertChild(b, -1));
    EXPECT_TRUE(pParent->InsertChild(b, 1));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(i, pParent->GetChild(i)->GetIndex());
        EXPECT_EQ(pParent, pParent->GetChild(i)->GetParent());
    }
    EXPECT_EQ(b, pParent->GetChild(1));
    EXPECT_EQ(1, b->GetRefCount());
    EXPECT_FALSE(pParent->RemoveChildAt(-1));

    b->AddRef();
    EXPECT_TRUE(pParent->RemoveChild(a));
    EXPECT_EQ(0, b->GetIndex());
    EXPECT_EQ(1, c->GetIndex());
    EXPECT_TRUE(pParent->RemoveChild(b));
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_FALSE(pParent->RemoveChild(b));
    EXPECT_EQ(0, b->Release());

    // A container's members are not selectable one by one; the container
    // itself keeps its own Edit group.
    EXPECT_EQ(0, LongOf(*c, PROPID_CAN_SELECT));
    EXPECT_EQ(1, LongOf(*pParent, PROPID_CAN_SELECT));

    // A damaged file may hold another group under the Edit group's id: the
    // child is appended whole and that value stays as it was.
    CComponent* pDamaged = new CComponent;
    pDamaged->RemoveProperty(PROPID_EDIT);
    CShadowProperties notEdit(PROPID_EDIT);
    pDamaged->AddProperty(&notEdit);
    CProperty* pStored = pDamaged->FindProperty(PROPID_EDIT, FALSE);
    EXPECT_TRUE(pParent->AppendChild(pDamaged));
    EXPECT_EQ(pStored, pDamaged->FindProperty(PROPID_EDIT, FALSE));
    EXPECT_EQ(pParent, pDamaged->GetParent());
    pParent->Release();
}

namespace {

// Notes its end in a shared log; on leaving its parent it may take a later
// sibling out with it, as a symbol takes its labels.
class CLoggedComponent : public CComponent {
public:
    CLoggedComponent(std::vector<int>* pLog, int nName) : m_pLog(pLog), m_nName(nName) {}
    ~CLoggedComponent() override { m_pLog->push_back(m_nName); }
    void OnDetach(CComponent* pOldParent) override
    {
        CComponent::OnDetach(pOldParent);
        if (m_pTaken && pOldParent && pOldParent->HoldsChild(m_pTaken))
            pOldParent->RemoveChild(m_pTaken);
    }
    CComponent* m_pTaken = nullptr;

private:
    std::vector<int>* m_pLog;
    int m_nName;
};

} // namespace

TEST(ComponentTree, AParentAtItsEndLetsEveryChildGoOnceInListOrder)
{
    std::vector<int> log;
    CComponent* pParent = NewHeld<CComponent>();
    std::vector<CLoggedComponent*> children;
    for (int i = 0; i < 6; ++i) {
        children.push_back(new CLoggedComponent(&log, i));
        pParent->AppendChild(children.back());
    }
    // 1 takes 4 out as it leaves (4 goes first), which moves 5 down a place;
    // 3 is held elsewhere and outlives the parent.
    children[1]->m_pTaken = children[4];
    CComponent* pHeld = children[3];
    pHeld->AddRef();
    pParent->Release();
    EXPECT_EQ((std::vector<int>{0, 4, 1, 2, 5}), log);
    EXPECT_EQ(nullptr, pHeld->GetParent());
    EXPECT_EQ(0, pHeld->Release());
    EXPECT_EQ((std::vector<int>{0, 4, 1, 2, 5, 3}), log);
}

TEST(ComponentTree, SubtreesTakeIdsWhenTheyJoinADiagramAndFreeThemWhenTheyLeave)
{
    CTestDiagram diagram;
    CComponent* pTop = new CComponent;
    CComponent* pMiddle = new CComponent;
    CComponent* pLeaf = new CComponent;
    pTop->AppendChild(pMiddle);
    pMiddle->AppendChild(pLeaf);
    EXPECT_EQ(0, pTop->GetId());

    diagram.AppendChild(pTop);
    EXPECT_EQ(3u, diagram.m_registry.GetCount());
    for (CComponent* p : {pTop, pMiddle, pLeaf}) {
        EXPECT_NE(0, p->GetId());
        EXPECT_EQ(p, diagram.m_registry.Find(p->GetId()));
    }

    // A copy keeps the ids of its source until it joins the same diagram,
    // where every colliding id is replaced; the source keeps its ids.
    const int nTopId = pTop->GetId();
    const int nLeafId = pLeaf->GetId();
    CComponent* pCopy = pTop->Clone();
    EXPECT_EQ(nTopId, pCopy->GetId());
    diagram.AppendChild(pCopy);
    EXPECT_EQ(6u, diagram.m_registry.GetCount());
    EXPECT_NE(nTopId, pCopy->GetId());
    EXPECT_NE(nLeafId, pCopy->GetChild(0)->GetChild(0)->GetId());
    EXPECT_EQ(nTopId, pTop->GetId());
    EXPECT_EQ(pTop, diagram.m_registry.Find(nTopId));

    diagram.RemoveChildAt(0);
    EXPECT_EQ(3u, diagram.m_registry.GetCount());
    EXPECT_EQ(nullptr, diagram.m_registry.Find(nTopId));
    EXPECT_EQ(nullptr, diagram.m_registry.Find(nLeafId));
}

TEST(ComponentTree, LayersComeFromTheParentAndTheLayerTable)
{
    CTestDiagram diagram;
    diagram.m_layers.Add(2, LAYERFLAG_VISIBLE | LAYERFLAG_LOCK);
    CComponent* pGroup = new CComponent;
    CComponent* pChild = new CComponent;
    pGroup->AppendChild(pChild);
    diagram.AppendChild(pGroup);

    pGroup->SetLayer(2);
    EXPECT_EQ(2, LongOf(*pGroup, PROPID_LAYER));
    EXPECT_EQ(5u, ColorOf(*pGroup, PROPID_LAYER_FLAGS));
    EXPECT_TRUE(pGroup->IsLayerLocked());
    pGroup->SetLayer(9); // no such layer: the flags stay
    EXPECT_EQ(9, LongOf(*pGroup, PROPID_LAYER));
    EXPECT_EQ(5u, ColorOf(*pGroup, PROPID_LAYER_FLAGS));

    pGroup->InheritLayer(); // from the diagram: layer 0, flags 3
    EXPECT_EQ(0, LongOf(*pChild, PROPID_LAYER));
    pGroup->SetLayer(2);
    pChild->InheritLayer();
    EXPECT_EQ(2, LongOf(*pChild, PROPID_LAYER));
    EXPECT_EQ(5u, ColorOf(*pChild, PROPID_LAYER_FLAGS));

    // Removing a child resets its layer settings.
    pChild->AddRef();
    pGroup->RemoveChild(pChild);
    EXPECT_EQ(0, LongOf(*pChild, PROPID_LAYER));
    EXPECT_EQ(3u, ColorOf(*pChild, PROPID_LAYER_FLAGS));
    pChild->Release();
}

TEST(ComponentTree, SortByIndexOrdersAList)
{
    CComponent* pParent = NewHeld<CComponent>();
    for (int i = 0; i < 7; ++i)
        pParent->AppendChild(new CComponent);
    CComponentList list;
    for (int i : {4, 0, 6, 2, 5, 1, 3})
        list.Add(pParent->GetChild(i));
    CComponent::SortByIndex(&list);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i, list[i]->GetIndex());
    pParent->Release();
}

// A list of two parents' children holds equal indices: those out of order
// come out as the partition sort leaves them, which is not the order a
// stable sort gives; a list in order is left as it is.
TEST(ComponentTree, SortByIndexKeepsThePartitionOrderOfEqualIndices)
{
    CComponent* pA = NewHeld<CComponent>();
    CComponent* pB = NewHeld<CComponent>();
    for (int i = 0; i < 3; ++i) {
        pA->AppendChild(new CComponent);
        pB->AppendChild(new CComponent);
    }
    CComponent *a0 = pA->GetChild(0), *a1 = pA->GetChild(1), *a2 = pA->GetChild(2);
    CComponent *b0 = pB->GetChild(0), *b2 = pB->GetChild(2);
    const struct {
        std::vector<CComponent*> in, out;
    } cases[] = {
        {{a2, b0, a0, b2, a1}, {a0, b0, a1, a2, b2}},
        {{b0, a0, a1, b2, a2}, {b0, a0, a1, b2, a2}},
    };
    for (const auto& c : cases) {
        CComponentList list;
        for (CComponent* p : c.in)
            list.Add(p);
        CComponent::SortByIndex(&list);
        ASSERT_EQ(static_cast<int>(c.out.size()), list.GetSize());
        for (int i = 0; i < list.GetSize(); ++i)
            EXPECT_EQ(c.out[i], list[i]) << i;
    }
    pA->Release();
    pB->Release();
}

TEST(ComponentTree, IndexesStayRightThroughRemovalsAndInsertionsBetweenReads)
{
    // Each step changes the list, then reads one way or another (or not at
    // all, so that several changes pile up before the next read); every
    // child's index, and the index a removed child leaves with, must be
    // what the list says.
    CComponent* pParent = NewHeld<CComponent>();
    std::vector<CComponent*> expected;
    for (int i = 0; i < 22; ++i) {
        CComponent* pChild = new CComponent;
        pParent->AppendChild(pChild);
        expected.push_back(pChild);
    }
    const auto checkAll = [&]() {
        ASSERT_EQ(static_cast<int>(expected.size()), pParent->GetChildCount());
        for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
            EXPECT_EQ(i, expected[i]->GetIndex()) << "child " << i;
            EXPECT_EQ(expected[i], pParent->GetChild(i));
        }
    };
    enum Read { None, Index, IndexOf, Holds, All };
    struct Step {
        const char* pszChange;
        int nAt;
        Read read;
    };
    const Step steps[] = {
        {"remove", 0, None},  {"remove", 0, None},   {"remove", 0, Index}, {"remove", 0, IndexOf},
        {"remove", 3, Holds}, {"insert", 0, None},   {"remove", 1, None},  {"insert", 2, Index},
        {"remove", 0, All},   {"removeChild", 2, None}, {"remove", 0, IndexOf}, {"insert", 1, All},
        // Several removals at one place in the middle, read between them,
        // then removals before and after that place.
        {"remove", 4, None},  {"remove", 4, Index},  {"remove", 4, IndexOf}, {"removeChild", 4, Index},
        {"remove", 2, Index}, {"remove", 4, None},   {"remove", 6, IndexOf}, {"remove", 5, All},
    };
    for (const Step& step : steps) {
        const std::string change = step.pszChange;
        if (change == "insert") {
            CComponent* pChild = new CComponent;
            EXPECT_TRUE(pParent->InsertChild(pChild, step.nAt));
            expected.insert(expected.begin() + step.nAt, pChild);
        } else {
            CComponent* pLeaving = expected[step.nAt];
            pLeaving->AddRef();
            if (change == "remove")
                EXPECT_TRUE(pParent->RemoveChildAt(step.nAt));
            else
                EXPECT_TRUE(pParent->RemoveChild(pLeaving));
            expected.erase(expected.begin() + step.nAt);
            EXPECT_EQ(step.nAt, pLeaving->GetIndex()) << change << " at " << step.nAt;
            EXPECT_FALSE(pParent->HoldsChild(pLeaving));
            pLeaving->Release();
        }
        const int nLast = static_cast<int>(expected.size()) - 1;
        switch (step.read) {
        case None:
            break;
        case Index:
            EXPECT_EQ(nLast, expected[nLast]->GetIndex());
            break;
        case IndexOf:
            EXPECT_EQ(nLast, pParent->IndexOfChild(expected[nLast]));
            EXPECT_EQ(1, pParent->IndexOfChild(expected[1]));
            break;
        case Holds:
            EXPECT_TRUE(pParent->HoldsChild(expected[nLast]));
            break;
        case All:
            checkAll();
            break;
        }
    }
    checkAll();

    // Sorting a selection reads the indices the removals left to be written.
    pParent->RemoveChildAt(0);
    expected.erase(expected.begin());
    CComponentList list;
    for (int i = static_cast<int>(expected.size()) - 1; i >= 0; --i)
        list.Add(expected[i]);
    CComponent::SortByIndex(&list);
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(expected[i], list[i]);
    pParent->Release();
}

TEST(ComponentTree, NamesFromTheStringTable)
{
    CComponent* pComponent = NewHeld<CComponent>();
    EXPECT_TRUE(pComponent->SetTypeNameFromResource(IDS_PROP_EDIT));
    CString strType, strName;
    pComponent->GetStringValue(PROPID_TYPE, &strType);
    pComponent->GetStringValue(PROPID_NAME, &strName);
    EXPECT_STREQ("Edit", strType);
    EXPECT_STREQ("Edit", strName);
    EXPECT_FALSE(pComponent->SetTypeNameFromResource(4999));
    pComponent->SetName("Box");
    pComponent->GetStringValue(PROPID_NAME, &strName);
    EXPECT_STREQ("Box", strName);
    pComponent->Release();
}
