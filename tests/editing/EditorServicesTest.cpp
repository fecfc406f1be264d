// The services context: what the setters install goes into the context
// installed at the time, and putting the previous context back brings back
// its services.
#include <gtest/gtest.h>

#include "app/KitViewShell.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramPresentation.h"
#include "editing/EditingDialogs.h"
#include "editing/EditorServices.h"
#include "editing/FormatDialogs.h"
#include "editing/OptionsSheetRunner.h"
#include "editing/PageSetupDialogRunner.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "editing/ViewShell.h"
#include "editing/ViewportOptions.h"

namespace {

// Only the object's address matters to the test, which installs it and compares pointers without
// calling EditPicture.
class CNoEditor : public IPictureEditor {
public:
    BOOL EditPicture(CWnd*, HBITMAP, BOOL&, COLORREF&, HBITMAP*, BOOL) override { return FALSE; }
};

// Stateless: two instances of it differ by address alone, which is how the test tells the outer
// context's dialogs from the inner one's.
class CNoFormatDialogs : public IFormatDialogs {
public:
    INT_PTR RunFormatSheet(CComponentList*, CDiagramViewport*, LPCSTR, int) override { return IDCANCEL; }
    INT_PTR RunPropertyListSheet(CPropertyValueList*, CDiagramViewport*, LPCSTR, int) override { return IDCANCEL; }
};

// Free functions rather than objects, because these two slots hold plain function pointers.
INT_PTR NoOptionsSheet(CDiagramViewBase*, CWnd*, int) { return IDCANCEL; }
BOOL NoPageSetup(PAGESETUPDLGA*, int*, int*) { return FALSE; }

} // namespace

TEST(EditorServices, SettersFillTheInstalledContextAndTheOuterOneComesBack)
{
    CNoEditor editor;
    CKitViewShell shell;
    // The outer values are read, not assumed to be empty, so the test holds whatever was installed
    // before it ran.
    IViewShell* const pOuterShell = GetViewShell();
    const CString strOuterUser = CDiagramDocSettings::GetUserName();
    const IViewportOptions* const pOuterOptions = &GetViewportOptions();
    {
        CEditorServices services;
        // Declared after services and so destroyed first: the previous context is installed again
        // before the inner one goes away.
        CDocumentServicesScope scope(&services);
        EXPECT_EQ(&services, &GetEditorServices());
        // A fresh context has every slot empty; the views draw with the defaults.
        EXPECT_EQ(nullptr, GetViewShell());
        EXPECT_EQ(nullptr, GetPictureEditor());
        EXPECT_EQ(nullptr, GetEditingDialogs());
        EXPECT_EQ(nullptr, GetPictureFileChooser());
        EXPECT_EQ(nullptr, GetDiagramPresentation());
        EXPECT_TRUE(CDiagramDocSettings::GetUserName().IsEmpty());
        // This getter returns a reference, so there is no null to compare with; the dynamic type
        // shows that the defaults answer.
        EXPECT_NE(nullptr, dynamic_cast<const CDefaultViewportOptions*>(&GetViewportOptions()));

        // A setter returns what the slot held before: null here, and &editor when the slot is
        // cleared below.
        EXPECT_EQ(nullptr, SetPictureEditor(&editor));
        EXPECT_EQ(nullptr, SetViewShell(&shell));
        CDiagramDocSettings::SetUserName("Ada");
        EXPECT_EQ(&editor, services.pPictureEditor);
        EXPECT_EQ(&shell, services.pViewShell);
        EXPECT_STREQ("Ada", services.strUserName);
        // Only the editor is taken out by hand. The shell and the user name stay set in the inner
        // context, so the checks after the block show that ending the scope is enough to bring the
        // outer ones back.
        EXPECT_EQ(&editor, SetPictureEditor(nullptr));
    }
    EXPECT_EQ(pOuterShell, GetViewShell());
    EXPECT_STREQ(strOuterUser, CDiagramDocSettings::GetUserName());
    EXPECT_EQ(pOuterOptions, &GetViewportOptions());
}

// The sheets the editing controller opens live in the context too: a
// context installed over the application's one starts without them, and the
// outer ones come back with it.
TEST(EditorServices, SheetSlotsBelongToTheInstalledContext)
{
    CNoFormatDialogs outerDialogs, innerDialogs;
    // The setters hand back the earlier occupants, kept here so that the end of the test can
    // reinstall them.
    IFormatDialogs* const pSavedDialogs = SetFormatDialogs(&outerDialogs);
    const OptionsSheetRunner pfnSavedOptions = SetOptionsSheetRunner(&NoOptionsSheet);
    const PageSetupDialogRunner pfnSavedPageSetup = SetPageSetupDialogRunner(&NoPageSetup);
    {
        CEditorServices services;
        CDocumentServicesScope scope(&services);
        // The outer slots were filled just above, so null here shows that an empty slot does not
        // fall back to the outer context.
        EXPECT_EQ(nullptr, GetFormatDialogs());
        EXPECT_EQ(nullptr, GetOptionsSheetRunner());
        EXPECT_EQ(nullptr, GetPageSetupDialogRunner());
        EXPECT_EQ(nullptr, SetFormatDialogs(&innerDialogs));
        // Null although the outer context holds this same function: the setter reports the inner
        // slot alone.
        EXPECT_EQ(nullptr, SetOptionsSheetRunner(&NoOptionsSheet));
        EXPECT_EQ(nullptr, SetPageSetupDialogRunner(&NoPageSetup));
        EXPECT_EQ(&innerDialogs, services.pFormatDialogs);
        EXPECT_EQ(&NoOptionsSheet, services.pfnOptionsSheet);
        EXPECT_EQ(&NoPageSetup, services.pfnPageSetupDialog);
    }
    // Each line both checks and restores: the setter's return value is the outer occupant, and its
    // argument puts the saved one back even when the comparison fails.
    EXPECT_EQ(&outerDialogs, SetFormatDialogs(pSavedDialogs));
    EXPECT_EQ(&NoOptionsSheet, SetOptionsSheetRunner(pfnSavedOptions));
    EXPECT_EQ(&NoPageSetup, SetPageSetupDialogRunner(pfnSavedPageSetup));
}
