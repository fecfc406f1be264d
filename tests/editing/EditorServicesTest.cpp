// The services context: what the setters install goes into the context
// installed at the time, and putting the previous context back brings back
// its services.
#include <gtest/gtest.h>

#include "app/KitViewShell.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramPresentation.h"
#include "editing/EditingDialogs.h"
#include "editing/EditorServices.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "editing/ViewShell.h"
#include "editing/ViewportOptions.h"

namespace {

class CNoEditor : public IPictureEditor {
public:
    BOOL EditPicture(CWnd*, HBITMAP, BOOL&, COLORREF&, HBITMAP*, BOOL) override { return FALSE; }
};

} // namespace

TEST(EditorServices, SettersFillTheInstalledContextAndTheOuterOneComesBack)
{
    CNoEditor editor;
    CKitViewShell shell;
    IViewShell* const pOuterShell = GetViewShell();
    const CString strOuterUser = CDiagramDocSettings::GetUserName();
    const IViewportOptions* const pOuterOptions = &GetViewportOptions();
    {
        CEditorServices services;
        CDocumentServicesScope scope(&services);
        EXPECT_EQ(&services, &GetEditorServices());
        // A fresh context has every slot empty; the views draw with the defaults.
        EXPECT_EQ(nullptr, GetViewShell());
        EXPECT_EQ(nullptr, GetPictureEditor());
        EXPECT_EQ(nullptr, GetEditingDialogs());
        EXPECT_EQ(nullptr, GetPictureFileChooser());
        EXPECT_EQ(nullptr, GetDiagramPresentation());
        EXPECT_TRUE(CDiagramDocSettings::GetUserName().IsEmpty());
        EXPECT_NE(nullptr, dynamic_cast<const CDefaultViewportOptions*>(&GetViewportOptions()));

        EXPECT_EQ(nullptr, SetPictureEditor(&editor));
        EXPECT_EQ(nullptr, SetViewShell(&shell));
        CDiagramDocSettings::SetUserName("Ada");
        EXPECT_EQ(&editor, services.pPictureEditor);
        EXPECT_EQ(&shell, services.pViewShell);
        EXPECT_STREQ("Ada", services.strUserName);
        EXPECT_EQ(&editor, SetPictureEditor(nullptr));
    }
    EXPECT_EQ(pOuterShell, GetViewShell());
    EXPECT_STREQ(strOuterUser, CDiagramDocSettings::GetUserName());
    EXPECT_EQ(pOuterOptions, &GetViewportOptions());
}
