// The window component base: its values and descriptors, the notification
// sink and edit mode, the outline of its two corners, the archive records of
// the window and child-control levels, and the tab counter.
#include <cstring>

#include <gtest/gtest.h>

#include "ComponentArchiveSupport.h"
#include "ShapeTestSupport.h"
#include "WindowComponentTestSupport.h"
#include "framework/ProcessState.h"
#include "model/BoolProperty.h"
#include "model/EngineGuids.h"
#include "model/OleValue.h"
#include "model/PropertyDescriptor.h"
#include "model/StringProperty.h"
#include "model/TransformStack.h"
#include "shapes/TabIndexCounter.h"
#include "common/TestBytes.h"

namespace {

// The preset text survives when there is no caption value, which keeps a missing caption apart
// from an empty one, such as that of the list box.
std::string CaptionOf(CComponent& component)
{
    CString text("(none)");
    component.GetStringValue(PROPID_CAPTION, &text);
    return static_cast<LPCSTR>(text);
}

// A diagram root with the edit-mode value the diagram starts with.
class CEditModeDiagram : public CTestDiagram {
public:
    // The sink test depends on this value being 1: it begins in edit mode, and the test then
    // switches it to 0 and back.
    CEditModeDiagram()
    {
        CBoolProperty editMode(PROPID_EDIT_MODE);
        editMode.SetValue(1);
        AddProperty(&editMode);
    }
};


// A component with only its record's own fields left: no values, id 9.
template <class T>
T* NewBareComponent(const RECT& rect)
{
    // Values are removed after Create, since Create itself stores some, such as the type name. The
    // id and the rectangle passed in must agree with the bytes in BareComponentBlock.
    T* p = NewHeld<T>();
    p->Create(rect);
    RemoveAllPropertyValues(*p);
    p->SetId(9);
    return p;
}

// The component block of a bare component with bounds (10, 20)-(50, 40).
std::vector<BYTE> BareComponentBlock()
{
    // 36 bytes, each number with its low byte first, so 0x32 0x00 0x00 0x00 is 50. The record test
    // uses this size to find the schema words behind the block.
    return {
        0x01, 0x00, 0x00, 0x00,                         // component schema word
        0x09, 0x00, 0x00, 0x00,                         // id 9
        0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, // bounds 10, 20
        0x32, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, // 50, 40
        0x00, 0x00,                                     // no transform
        0x00, 0x00, 0x00, 0x00,                         // no values
        0x00, 0x00, 0x00, 0x00,                         // no children
        0x00, 0x00,                                     // no owned object
    };
}

// 20 bytes: the schema word and the four edges of kRect. The record test steps by this size from
// one schema word to the next.
std::vector<BYTE> WindowLevel()
{
    return {
        0x01, 0x00, 0x00, 0x00,                         // window schema word
        0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, // rectangle 10, 20
        0x32, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, // 50, 40
    };
}

// Nine bytes, for names of exactly three characters: the length 3 is fixed and just three
// characters are copied. "c39" ends the header with 0x63 0x33 0x39.
std::vector<BYTE> ClassHeader(const char* pszName)
{
    return {0xFF,
            0xFF,
            0x01,
            0x00,
            0x03,
            0x00,
            static_cast<BYTE>(pszName[0]),
            static_cast<BYTE>(pszName[1]),
            static_cast<BYTE>(pszName[2])};
}

// The order of the parts is the order in the record, so the base block has to come before the
// window level.
std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts)
{
    std::vector<BYTE> all;
    for (const std::vector<BYTE>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The same numbers are written out as bytes in BareComponentBlock and WindowLevel; a change here
// has to be made there too.
const RECT kRect = {10, 20, 50, 40};

} // namespace

// Goes from the fresh component, through its descriptors and its creation, to the child-control
// level and the four control classes built on it.
TEST(WindowComponent, ValuesDescriptorsAndCaptions)
{
    CWindowComponent* pWindow = NewHeld<CWindowComponent>();
    EXPECT_TRUE(pWindow->IsClosedShape());
    EXPECT_NE(nullptr, pWindow->FindProperty(PROPID_LINE, FALSE));
    EXPECT_EQ(1, LongOf(*pWindow, PROPID_TABSTOP));
    EXPECT_EQ(-1, LongOf(*pWindow, PROPID_TABINDEX));
    EXPECT_EQ(0, LongOf(*pWindow, PROPID_HIDDEN));
    EXPECT_FALSE(pWindow->IsHidden());
    EXPECT_EQ("(none)", CaptionOf(*pWindow));
    EXPECT_EQ(nullptr, pWindow->GetWindow());

    CDescriptorMap& map = CWindowComponent::GetClassDescriptorMap();
    const int nBase = CComponent::GetComponentDescriptorMap().GetCount();
    // The window's map counts the descriptors of the component base as well, so the class itself
    // adds exactly the four listed below.
    ASSERT_EQ(nBase + 4, map.GetCount());
    struct Expected {
        int nId;
        const wchar_t* pszName;
        VARTYPE vt;
        int nFlags;
        bool bChoices;
    };
    // Only the two VT_BOOL rows offer a list of choices; the line and the tab index have none.
    const Expected expected[] = {
        {PROPID_LINE, L"Line", VT_EMPTY, 16, false},
        {PROPID_TABSTOP, L"Tabstop", VT_BOOL, 8, true},
        {PROPID_HIDDEN, L"Hidden", VT_BOOL, 8, true},
        {PROPID_TABINDEX, L"Tabindex", VT_I4, 1, false},
    };
    for (const Expected& e : expected) {
        CPropertyDescriptor* pDescriptor = map.FindDescriptor(e.nId);
        // Fatal, because the pointer is used right below. The id in the message tells which row is
        // missing.
        ASSERT_NE(nullptr, pDescriptor) << e.nId;
        CBstrGuard name(pDescriptor->GetName());
        EXPECT_STREQ(e.pszName, name.Get());
        EXPECT_EQ(e.vt, pDescriptor->GetVarType()) << e.nId;
        EXPECT_EQ(e.nFlags, pDescriptor->GetFlags()) << e.nId;
        EXPECT_EQ(e.bChoices, pDescriptor->GetEnumList() != nullptr) << e.nId;
    }
    // Creation names it and takes its bounds from the rectangle.
    EXPECT_TRUE(pWindow->Create(kRect));
    CString strType;
    pWindow->GetStringValue(PROPID_TYPE, &strType);
    EXPECT_STREQ("Window", strType);
    EXPECT_EQ(kRect, pWindow->GetBoundsRect());
    // The base classes make no window, whatever the parent.
    CHostWindow host;
    EXPECT_FALSE(pWindow->CreateControlWindow(host.Get()));
    CChildControlComponent* pChild = NewHeld<CChildControlComponent>();
    pChild->Create(kRect);
    EXPECT_FALSE(pChild->CreateControlWindow(host.Get()));
    // The child-control class has a map of its own, found through the object, but with the same
    // count as the window's: this level adds no descriptor.
    EXPECT_EQ(&CChildControlComponent::GetClassDescriptorMap(), pChild->GetDescriptorMap());
    EXPECT_EQ(map.GetCount(), CChildControlComponent::GetClassDescriptorMap().GetCount());
    pChild->Release();
    pWindow->Release();

    // Every control class adds only the caption; property 200 has no
    // descriptor.
    for (int i = 0; i < kControlClassCount; ++i) {
        // The caption is a value without a descriptor, so each control's map keeps the window's
        // count while CaptionOf still finds the text. The id 1 is what a control has before anyone
        // sets one.
        const ControlClass& c = ControlClasses()[i];
        CChildControlComponent* pControl = NewControl(c, kRect);
        EXPECT_EQ(c.pszCaption, CaptionOf(*pControl)) << c.pszWindowClass;
        EXPECT_EQ(1, pControl->GetControlId());
        EXPECT_EQ(map.GetCount(), pControl->GetDescriptorMap()->GetCount());
        EXPECT_EQ(nullptr, pControl->FindDescriptor(PROPID_CAPTION));
        // The runtime class carries the short archive name, the same kind of name that ClassHeader
        // writes at the start of a record.
        EXPECT_STREQ(c.pszArchiveName, pControl->GetRuntimeClass()->m_lpszClassName);
        pControl->Release();
    }
}

// Three states have to read as hidden: the number 1, no value at all, and a value that is not a
// number. The default of 0, checked in the test above, reads as visible.
TEST(WindowComponent, HiddenIsReadAsANumberAndAMissingValueHides)
{
    CWindowComponent* pWindow = NewHeld<CWindowComponent>();
    pWindow->SetLongValue(PROPID_HIDDEN, 1);
    EXPECT_TRUE(pWindow->IsHidden());
    // The number has to go before the string is added below, or it could still answer for the id.
    pWindow->RemoveProperty(PROPID_HIDDEN);
    EXPECT_TRUE(pWindow->IsHidden());
    // A value of another class (a damaged file) counts as missing.
    CStringProperty text(PROPID_HIDDEN);
    text.SetText("no");
    pWindow->AddProperty(&text);
    EXPECT_TRUE(pWindow->IsHidden());
    pWindow->Release();
}

// Follows one button from having no parent, through having a parent but no window, to having both.
// Only in the last state can a change of the edit mode show, as the window being enabled or
// disabled.
TEST(WindowComponent, TheSinkCountsOnTheComponentAndPassesChangesOn)
{
    CEditModeDiagram diagram;
    CHostWindow host;
    // Entry 1 of the table is the button row, which is what makes this cast valid; reordering the
    // table would break it.
    CButtonControlComponent* pButton = static_cast<CButtonControlComponent*>(NewControl(ControlClasses()[1], kRect));

    IPropertyNotifySink* pSink = nullptr;
    // This query leaves the reference count alone: the AddRef further down returns 2, so until
    // then only the test's own reference counted. No Release is therefore owed for the pointer.
    ASSERT_TRUE(pButton->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&pSink)));
    EXPECT_EQ(pButton->GetPropertyNotifySink(), pSink);
    // The component's other interfaces stay where they were.
    void* pContainer = nullptr;
    EXPECT_TRUE(pButton->QueryInterface(IID_IPropertyContainer, &pContainer));
    EXPECT_EQ(static_cast<IPropertyContainer*>(pButton), pContainer);

    // Preset to a non-null value, so that the null found afterwards proves that the failed query
    // cleared it.
    void* pOther = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, pSink->QueryInterface(IID_IUnknown, &pOther));
    EXPECT_EQ(nullptr, pOther);
    EXPECT_EQ(2u, pSink->AddRef());
    // The sink has no count of its own: a reference taken on it shows up on the button and keeps
    // the button alive.
    EXPECT_EQ(2, pButton->GetRefCount());
    EXPECT_EQ(1u, pSink->Release());
    EXPECT_EQ(S_OK, pSink->OnRequestEdit(PROPID_EDIT_MODE));

    // Without a parent, and without a window, a change does nothing.
    EXPECT_EQ(S_OK, pSink->OnChanged(PROPID_EDIT_MODE));
    ASSERT_TRUE(diagram.AppendChild(pButton));
    // There is a parent with an edit mode now, but still no window to enable or disable.
    EXPECT_EQ(S_OK, pSink->OnChanged(PROPID_EDIT_MODE));

    ASSERT_TRUE(pButton->CreateControlWindow(host.Get()));
    // Kept in a local because the last check needs the handle after the button has been released.
    HWND hWnd = pButton->GetWindow();
    EXPECT_FALSE(::IsWindowEnabled(hWnd)); // windows start disabled

    // Leaving edit mode enables the window, entering it disables it; other
    // ids are ignored.
    diagram.SetLongValue(PROPID_EDIT_MODE, 0);
    // Setting the value on the diagram does not reach the window by itself; it changes only when
    // the sink is told.
    EXPECT_FALSE(::IsWindowEnabled(hWnd));
    // The edit mode is already 0 here, so a sink that ignored the id would enable the window at
    // this call.
    pSink->OnChanged(PROPID_TABINDEX);
    EXPECT_FALSE(::IsWindowEnabled(hWnd));
    EXPECT_EQ(S_OK, pSink->OnChanged(PROPID_EDIT_MODE));
    EXPECT_TRUE(::IsWindowEnabled(hWnd));
    diagram.SetLongValue(PROPID_EDIT_MODE, 1);
    pSink->OnChanged(PROPID_EDIT_MODE);
    EXPECT_FALSE(::IsWindowEnabled(hWnd));

    // An edit mode that cannot be read leaves the window as it is, and
    // nothing escapes the sink.
    diagram.RemoveProperty(PROPID_EDIT_MODE);
    CStringProperty damaged(PROPID_EDIT_MODE);
    // The text is "0" on purpose: read as a number it would mean that edit mode is off and enable
    // the window, which is disabled at this point.
    damaged.SetText("0");
    diagram.AddProperty(&damaged);
    EXPECT_EQ(S_OK, pSink->OnChanged(PROPID_EDIT_MODE));
    diagram.RemoveProperty(PROPID_EDIT_MODE);
    // Here the value is missing altogether, as opposed to being of the wrong class, and the window
    // must again stay disabled.
    EXPECT_EQ(S_OK, pSink->OnChanged(PROPID_EDIT_MODE));
    EXPECT_FALSE(::IsWindowEnabled(hWnd));

    // The diagram has to let go first; only then is the Release below the last one, which takes
    // the window with it.
    diagram.RemoveChild(pButton);
    pButton->Release();
    EXPECT_FALSE(::IsWindow(hWnd)); // the last release destroys the window
}

// Works on one window component in three states: without a transform, with its own transform, and
// with a different transform on the stack.
TEST(WindowComponent, TheOutlineMapsOnlyTheTwoCorners)
{
    CWindowComponent* pWindow = NewHeld<CWindowComponent>();
    pWindow->Create(kRect);
    COutline outline;
    pWindow->GetBounds(&outline);
    ASSERT_EQ(1, outline.GetPolygonCount());
    // The corners run from left-top over right-top and right-bottom to left-bottom, and the
    // comparison below depends on that order.
    const POINT plain[4] = {{10, 20}, {50, 20}, {50, 40}, {10, 40}};
    ASSERT_EQ(4, outline.GetPolygon(0).GetCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(plain[i], outline.GetPolygon(0).GetPoint(i)) << i;

    // A turn of a quarter maps the corners; the box stays upright on them.
    CTransform turn;
    // The unequal scales 2 and 3 make a mix-up of the two axes visible. The expected corners come
    // from the same transform, so the test needs no rounding rules of its own.
    turn.Rotate(900);
    turn.Scale(2.0f, 3.0f);
    POINT a, b;
    turn.TransformPoint(&a, 10, 20);
    turn.TransformPoint(&b, 50, 40);
    // The other two points are put together from a and b, not mapped. Mapping (50, 20) by this
    // quarter turn would give (a.x, b.y), which belongs at place 3, so an outline of four mapped
    // corners would fail at places 1 and 3.
    const POINT box[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    pWindow->AssignTransform(turn);
    pWindow->GetBounds(&outline);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(box[i], outline.GetPolygon(0).GetPoint(i)) << i;

    // The outline takes the drawing transform, which holds the component's
    // own while it builds: the bounds follow.
    pWindow->UpdateBounds(nullptr, FALSE);
    // After the turn b can lie left of or above a, so the edges have to be sorted before they make
    // a proper rectangle.
    const RECT boxBounds = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    EXPECT_EQ(boxBounds, pWindow->GetBoundsRect());
    CTransform shift;
    shift.Translate(100, 200);
    // BuildOutline uses what is on the stack and not the turn assigned above: (10, 20) becomes
    // (110, 220) and (50, 40) becomes (150, 240). The push has to be popped again, or the shift
    // would stay in force for later drawing.
    CTransformStack::Current().Push(&shift);
    pWindow->BuildOutline(&outline);
    CTransformStack::Current().Pop();
    EXPECT_EQ((POINT{110, 220}), outline.GetPolygon(0).GetPoint(0));
    EXPECT_EQ((POINT{150, 240}), outline.GetPolygon(0).GetPoint(2));
    pWindow->Release();
}

// Each class is stored, compared byte by byte, loaded and stored again. The expected records are
// 65 bytes for the window, 73 for the child control and 69 for the button, which lacks the four
// bytes of the id.
TEST(WindowComponent, RecordsAreTheBasePartFirstThenTheOwnFields)
{
    const std::vector<BYTE> childControlSchema = {0x01, 0x00, 0x00, 0x00};
    const std::vector<BYTE> controlIdSeven = {0x07, 0x00, 0x00, 0x00};
    struct Case {
        CWindowComponent* pComponent;
        std::vector<BYTE> expected;
    };
    CWindowComponent* pWindow = NewBareComponent<CWindowComponent>(kRect);
    CChildControlComponent* pChild = NewBareComponent<CChildControlComponent>(kRect);
    pChild->SetControlId(7);
    CButtonControlComponent* pButton = NewBareComponent<CButtonControlComponent>(kRect);
    // Set to 7 like the child control's, so that the missing id in the button's record cannot be
    // put down to a default value.
    pButton->SetControlId(7);
    const Case cases[] = {
        {pWindow, Concat({ClassHeader("c39"), BareComponentBlock(), WindowLevel()})},
        {pChild, Concat({ClassHeader("c3a"), BareComponentBlock(), WindowLevel(), childControlSchema, controlIdSeven})},
        // The control classes store no id.
        {pButton, Concat({ClassHeader("c3c"), BareComponentBlock(), WindowLevel(), childControlSchema})},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> bytes = StoreComponent(c.pComponent);
        EXPECT_EQ(c.expected, bytes) << c.pComponent->GetRuntimeClass()->m_lpszClassName;

        CComponent* pLoaded = LoadComponent(bytes);
        ASSERT_NE(nullptr, pLoaded);
        CWindowComponent* pLoadedWindow = dynamic_cast<CWindowComponent*>(pLoaded);
        ASSERT_NE(nullptr, pLoadedWindow);
        EXPECT_EQ(c.pComponent->GetRuntimeClass(), pLoaded->GetRuntimeClass());
        EXPECT_EQ(kRect, pLoadedWindow->GetControlRect());
        // Storing the loaded component must give the same bytes, which also covers fields that
        // have no check of their own here.
        EXPECT_EQ(bytes, StoreComponent(pLoaded));
        if (CChildControlComponent* pControl = dynamic_cast<CChildControlComponent*>(pLoaded)) {
            // The child control gets its 7 back from the record; the button has nothing to read
            // and keeps the 1 it was made with.
            EXPECT_EQ(c.pComponent == pChild ? 7 : 1, pControl->GetControlId());
        }
        pLoaded->Release();

        // Any schema word is read; every cut ends in the archive's exception.
        std::vector<BYTE> otherSchemas = bytes;
        // The first schema word after the base block is at 9 + 36 = 45, and the next one is 20
        // bytes on, at 65. A window's record ends there, so only the controls have the second one;
        // 85 is past the end of every record.
        for (size_t offset = 9 + BareComponentBlock().size(); offset < bytes.size(); offset += 20)
            PutDword(otherSchemas, offset, 0xABCD0123);
        CComponent* pOther = LoadComponent(otherSchemas);
        ASSERT_NE(nullptr, pOther);
        // The foreign schema words are not kept: storing writes the usual ones, so the bytes equal
        // the original record again.
        EXPECT_EQ(bytes, StoreComponent(pOther));
        pOther->Release();
        // Runs from the empty record to one byte short of the whole; the full length is left out
        // because it loads.
        for (size_t length = 0; length < bytes.size(); ++length) {
            const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
            EXPECT_TRUE(LoadComponentFails(cut)) << "cut at " << length;
        }
    }
    pWindow->Release();
    pChild->Release();
    pButton->Release();
}

// Every control class is given an id, a caption and a real window first, so that what the copy
// lacks was really there to be copied.
TEST(WindowComponent, CopiesKeepTheRectangleButNeitherWindowNorId)
{
    CHostWindow host;
    for (int i = 0; i < kControlClassCount; ++i) {
        const ControlClass& c = ControlClasses()[i];
        CChildControlComponent* pControl = NewControl(c, kRect);
        // Any id other than 1 would do: with the default, a copied id could not be told from a
        // fresh one.
        pControl->SetControlId(12);
        pControl->SetStringValue(PROPID_CAPTION, "Copied");
        ASSERT_TRUE(pControl->CreateControlWindow(host.Get())) << c.pszWindowClass;

        CChildControlComponent* pCopy = static_cast<CChildControlComponent*>(pControl->Clone());
        // The test takes its own reference to the clone here. The loaded control below gets no
        // AddRef, as the reference it is released with comes from loading.
        pCopy->AddRef();
        EXPECT_EQ(pControl->GetRuntimeClass(), pCopy->GetRuntimeClass());
        EXPECT_EQ(kRect, pCopy->GetControlRect());
        EXPECT_EQ(kRect, pCopy->GetBoundsRect());
        EXPECT_EQ(nullptr, pCopy->GetWindow());
        EXPECT_EQ(1, pCopy->GetControlId());
        EXPECT_EQ("Copied", CaptionOf(*pCopy));
        // A stored and loaded control has the id 1 too, and its caption.
        CChildControlComponent* pLoaded = static_cast<CChildControlComponent*>(LoadComponent(StoreComponent(pControl)));
        EXPECT_EQ(1, pLoaded->GetControlId());
        EXPECT_EQ("Copied", CaptionOf(*pLoaded));
        pLoaded->Release();
        pCopy->Release();
        pControl->Release();
    }
}

// Each call hands out the present number and then moves on, so three calls give 0, 1 and 2.
TEST(WindowComponent, TheTabCounterRunsForTheWholeProgramFromZero)
{
    // Needed at the start because the counter is shared by the whole program, and anything that
    // ran earlier may have taken numbers from it.
    ResetProcessState();
    EXPECT_EQ(0, TakeNextTabIndex());
    EXPECT_EQ(1, TakeNextTabIndex());
    EXPECT_EQ(2, TakeNextTabIndex());
    // Without this reset the next number would be 3; getting 0 shows that the counter is part of
    // the process state.
    ResetProcessState();
    EXPECT_EQ(0, TakeNextTabIndex());
}
