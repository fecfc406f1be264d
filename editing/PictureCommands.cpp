/*
 * Brings pictures into a diagram and edits those already there. A picture from the editor or a
 * file becomes the controller's template, and the ImageReady state then lets it be placed; the
 * scanner command only starts the controller's scanner. Editing instead replaces the image inside
 * the selected component. The handlers repeat the tests that enable their commands, so a command
 * that arrives while disabled does nothing.
 */
#include "editing/PictureCommands.h"

#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramViewport.h"
#include "editing/EditPermissions.h"
#include "editing/PictureEditorService.h"
#include "editing/PictureFileChooser.h"
#include "framework/Bitmap.h"
#include "framework/CmdUI.h"
#include "framework/FileDialog.h"
#include "framework/MemoryDC.h"
#include "framework/String.h"
#include "images/Dib.h"
#include "images/ImageResource.h"
#include "model/RefPtr.h"
#include "resources/resource.h"
#include "shapes/ImageComponent.h"
#include "shapes/MetafileComponent.h"
#include "shapes/SymbolComponent.h"

BEGIN_MESSAGE_MAP(CPictureCommands, CControllerCommandTarget)
// clang-format off
ON_COMMAND(ID_INSERT_PICTURE_NEW, &ThisClass::OnInsertPictureNew)
ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE_NEW, &ThisClass::OnUpdateInsertPicture)
ON_COMMAND(ID_INSERT_PICTURE_FILE, &ThisClass::OnInsertPictureFile)
ON_UPDATE_COMMAND_UI(ID_INSERT_PICTURE_FILE, &ThisClass::OnUpdateInsertPicture)
ON_COMMAND(ID_PICTURE_FROM_SCANNER, &ThisClass::OnPictureFromScanner)
ON_UPDATE_COMMAND_UI(ID_PICTURE_FROM_SCANNER, &ThisClass::OnUpdateInsertPicture)
ON_COMMAND(ID_EDIT_PICTURE, &ThisClass::OnEditPicture)
ON_UPDATE_COMMAND_UI(ID_EDIT_PICTURE, &ThisClass::OnUpdateEditPicture)
// clang-format on
END_MESSAGE_MAP()

namespace {

// A device bitmap of the picture at its own size, drawn the way the
// component keeps it, into the given bitmap.
BOOL PictureBitmapOf(CImageComponent* pImage, CBitmap& bitmap)
{
    CImageResource* pResource = pImage ? pImage->GetResource() : nullptr;
    if (!pResource || pResource->picture.IsEmpty())
        return FALSE;
    CDib& dib = pResource->picture;
    ScreenDC screen;
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap of one pixel, and a bitmap compatible with it would lose the colours.
    if (!bitmap.CreateCompatibleBitmap(CDC::FromHandle(screen.hdc), dib.GetWidth(), dib.GetHeight()))
        return FALSE;
    MemoryDC mem(screen.hdc);
    // Selected before drawing, or the picture would go to the memory DC's one-pixel bitmap.
    mem.Select(bitmap);
    dib.Draw(CDC::FromHandle(mem.hdc), 0, 0, dib.GetWidth(), dib.GetHeight());
    return TRUE;
}

} // namespace

BOOL CPictureCommands::CanRunPictureCommand()
{
    CDiagramModel* pModel = m_controller.GetModel();
    return GetPictureEditor() != nullptr && pModel && pModel->IsEditMode() && !pModel->IsReadOnly();
}

void CPictureCommands::OnUpdateInsertPicture(CCmdUI* pCmdUI)
{
    // A file or a scanner needs no picture editor.
    const BOOL bNoEditor = pCmdUI->m_nID == ID_INSERT_PICTURE_FILE || pCmdUI->m_nID == ID_PICTURE_FROM_SCANNER;
    // Without a picture editor the first test fails for every command; the second keeps the file
    // and scanner commands enabled as long as the model can be edited.
    pCmdUI->Enable(CanRunPictureCommand() ||
                   (bNoEditor && m_controller.GetModel() && m_controller.GetModel()->IsEditMode() && !m_controller.GetModel()->IsReadOnly()));
    // The state does not tell where the waiting picture came from, so all three insert commands
    // show the check together.
    pCmdUI->SetCheck(m_controller.GetState() == ControllerState::ImageReady);
}

void CPictureCommands::OnInsertPictureNew()
{
    IPictureEditor* pEditor = GetPictureEditor();
    if (!pEditor || !CanRunPictureCommand())
        return;
    BOOL bTransparent = FALSE;
    COLORREF crKey = static_cast<COLORREF>(-1);
    HBITMAP hResult = nullptr;
    if (!pEditor->EditPicture(m_controller.GetHostWnd(), nullptr, bTransparent, crKey, &hResult))
        return;
    CBitmap bitmap;
    bitmap.Attach(hResult);
    auto* pImage = new CImageComponent;
    // Holds a reference to the new component until the handler returns, while the calls below work
    // with the raw pointer.
    CRefPtr<CComponent> picture(pImage);
    m_controller.SetTemplate(pImage);
    // The component is the template by now; if this fails, the state and the cursor stay as they
    // were.
    if (pImage->CreateFromBitmap(&bitmap, bTransparent, crKey)) {
        m_controller.SetState(ControllerState::ImageReady);
        m_controller.SetToolCursor(IDC_PLACE_PICTURE);
    }
}

void CPictureCommands::OnInsertPictureFile()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !pModel->IsEditMode() || pModel->IsReadOnly())
        return;
    CString defExt, filter;
    if (!defExt.LoadString(IDS_PICTURE_FILE_EXT))
        defExt = "bmp";
    filter.LoadString(IDS_PICTURE_FILE_FILTER);
    CString path;
    // An installed chooser replaces the standard file dialog. Cancelling either one returns before
    // the template is touched.
    if (IPictureFileChooser* pChooser = GetPictureFileChooser()) {
        if (!pChooser->ChoosePictureFile(m_controller.GetHostWnd(), defExt, filter, path))
            return;
    } else {
        CFileDialog dlg(TRUE, defExt, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, m_controller.GetHostWnd());
        if (dlg.DoModal() != IDOK)
            return;
        path = dlg.GetPathName();
    }
    // A metafile keeps its drawing records in its own component, as large
    // as the metafile's frame; it waits as the template even when the file
    // cannot be read, but only a read one can be placed.
    const int nDot = path.ReverseFind('.');
    // The dot must come after the last backslash to start an extension. In "C:\a.emf\pic" the dot
    // is at 4 and the backslash at 8, so the file is not taken for a metafile. A bare name without
    // a dot gives -1 for both and fails as well. Case does not matter: "PLAN.EMF" passes.
    if (nDot > path.ReverseFind('\\') && path.Mid(nDot + 1).CompareNoCase("emf") == 0) {
        auto* pPicture = new CMetafileComponent;
        CRefPtr<CComponent> picture(pPicture);
        // A provisional frame, because the component is created before the file is read; the fit
        // after loading sets the real size.
        const RECT rcDefault = {0, 0, 100, 100};
        pPicture->Create(rcDefault);
        m_controller.SetTemplate(pPicture);
        if (!pPicture->LoadFile(path))
            return;
        // Has to follow the load, since the size comes from the metafile's own frame. Without a
        // viewport the unit scale passed is null.
        FitMetafileToFrame(pPicture, m_controller.m_pViewport ? m_controller.m_pViewport->GetUnitScale() : nullptr);
        m_controller.SetState(ControllerState::ImageReady);
        m_controller.SetToolCursor(IDC_PLACE_PICTURE);
        return;
    }
    auto* pImage = new CImageComponent;
    CRefPtr<CComponent> picture(pImage);
    m_controller.SetTemplate(pImage);
    CDib dib;
    if (!dib.LoadImageFile(path, &dib, FALSE))
        return;
    // The transparency found in the file goes with the pixels. Only a successful creation moves on
    // to placing.
    if (pImage->CreateFromDib(dib, dib.transparent, dib.transparentColor)) {
        m_controller.SetState(ControllerState::ImageReady);
        m_controller.SetToolCursor(IDC_PLACE_PICTURE);
    }
}

void CPictureCommands::OnPictureFromScanner()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !pModel->IsEditMode() || pModel->IsReadOnly())
        return;
    // A source already enabled is still scanning: its own window is up.
    if (m_controller.m_scanner.IsSourceEnabled())
        return;
    // If no source is selected, nothing is acquired. Neither the template nor the state is set
    // here.
    if (m_controller.m_scanner.SelectSource())
        m_controller.m_scanner.Acquire(1);
}

CImageComponent* CPictureCommands::GetEditablePicture()
{
    CDiagramModel* pModel = m_controller.GetModel();
    if (!pModel || !pModel->IsEditMode() || !pModel->ArePropertiesEditable() || m_controller.m_selection.GetSize() != 1)
        return nullptr;
    CComponent* pTarget = m_controller.m_selection[0];
    // In a symbol only the first child is considered: a picture that is the second child is not
    // found, and a symbol without children gives null, which the cast below passes on.
    if (dynamic_cast<CSymbolComponent*>(pTarget))
        pTarget = pTarget->GetChildCount() > 0 ? pTarget->GetChild(0) : nullptr;
    auto* pImage = dynamic_cast<CImageComponent*>(pTarget);
    // The permission is asked of the image itself, not of the symbol around it.
    if (!pImage || !EditRules::Allows(pImage, PROPID_CAN_EDIT_PROPS))
        return nullptr;
    return pImage;
}

void CPictureCommands::OnUpdateEditPicture(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPictureEditor() != nullptr && GetEditablePicture() != nullptr);
}

void CPictureCommands::OnEditPicture()
{
    IPictureEditor* pEditor = GetPictureEditor();
    CImageComponent* pImage = GetEditablePicture();
    if (!pEditor || !pImage)
        return;
    BOOL bOK = FALSE;
    HBITMAP hNew = nullptr;
    // Local copies, so that a cancelled edit leaves the component's own settings alone.
    BOOL bTransparent = pImage->GetTransparentBitmap();
    COLORREF crKey = pImage->GetTransparencyColor();
    {
        // The block ends the life of this bitmap as soon as the editor returns, before the
        // component gets its new picture.
        CBitmap old;
        if (!PictureBitmapOf(pImage, old))
            return;
        bOK = pEditor->EditPicture(m_controller.GetHostWnd(), old, bTransparent, crKey, &hNew);
    }
    if (!bOK || !hNew)
        return;
    // The new picture goes straight into the component: it is no step of the
    // diagram's history, so Undo does not bring the old picture back. The
    // diagram is changed all the same and asks to be saved.
    CBitmap bitmap;
    bitmap.Attach(hNew);
    // When the component does not take the bitmap, the handler ends with its transparency settings
    // and the diagram's changed flag untouched.
    if (!pImage->SetImageFromBitmap(&bitmap, bTransparent, crKey))
        return;
    pImage->SetTransparentBitmap(bTransparent);
    // The key colour is stored only for a transparent picture; otherwise the component's colour is
    // not set here.
    if (bTransparent)
        pImage->SetTransparencyColor(crKey);
    m_controller.GetModel()->SetChangedFlag(1);
    if (m_controller.m_pViewport)
        m_controller.m_pViewport->InvalidateAll(TRUE, FALSE);
}
