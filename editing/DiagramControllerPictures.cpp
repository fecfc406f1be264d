// The picture commands of the controller: a new picture drawn in the
// picture editor, a picture from a file, and editing the selected picture
// (one undoable command), and a picture from the scanner.
#include <memory>

#include "document/CommandTypes.h"
#include "document/DiagramCommand.h"
#include "document/DiagramModel.h"
#include "editing/DiagramController.h"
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
#include "resources/resource.h"
#include "shapes/ImageComponent.h"
#include "model/RefPtr.h"
#include "shapes/SymbolComponent.h"

namespace {

// A device bitmap of the picture at its own size, drawn the way the
// component keeps it; the caller owns it.
HBITMAP PictureBitmapOf(CImageComponent* pImage)
{
    CImageResource* pResource = pImage ? pImage->GetResource() : nullptr;
    if (!pResource || pResource->picture.IsEmpty())
        return nullptr;
    CDib& dib = pResource->picture;
    ScreenDC screen;
    HBITMAP hBitmap = ::CreateCompatibleBitmap(screen.hdc, dib.GetWidth(), dib.GetHeight());
    if (!hBitmap)
        return nullptr;
    MemoryDC mem(screen.hdc);
    mem.Select(hBitmap);
    dib.Draw(CDC::FromHandle(mem.hdc), 0, 0, dib.GetWidth(), dib.GetHeight());
    return hBitmap;
}

// Replaces the picture of one image component; undo puts the previous
// picture and transparency back. The component keeps its rectangle.
class CEditPictureCommand : public CDiagramCommand {
public:
    CEditPictureCommand(IDiagramModel* pReceiver, CImageComponent* pImage, HBITMAP hOld, BOOL bOldTransparent,
                        COLORREF crOldKey, HBITMAP hNew, BOOL bTransparent, COLORREF crKey)
        : CDiagramCommand(pReceiver), m_pImage(pImage)
    {
        AddComponent(pImage);
        m_old.bitmap.Attach(hOld);
        m_old.bTransparent = bOldTransparent;
        m_old.crKey = crOldKey;
        m_new.bitmap.Attach(hNew);
        m_new.bTransparent = bTransparent;
        m_new.crKey = crKey;
    }
    int GetTypeID() override { return CMDTYPE_COMPONENT_EDIT; }
    int Execute() override
    {
        if (!Apply(m_new))
            return 0;
        FireToReceiver();
        return 1;
    }
    int Undo() override
    {
        if (!Apply(m_old))
            return 0;
        FireToReceiver();
        return 1;
    }

private:
    struct Picture {
        CBitmap bitmap;
        BOOL bTransparent = FALSE;
        COLORREF crKey = 0;
    };
    BOOL Apply(Picture& p)
    {
        if (!p.bitmap.m_hObject || !m_pImage->SetImageFromBitmap(&p.bitmap, p.bTransparent, p.crKey))
            return FALSE;
        m_pImage->SetTransparentBitmap(p.bTransparent);
        if (p.bTransparent)
            m_pImage->SetTransparencyColor(p.crKey);
        return TRUE;
    }
    CImageComponent* m_pImage;
    Picture m_old, m_new;
};

} // namespace

BOOL CDiagramController::CanRunPictureCommand()
{
    CDiagramModel* pModel = GetModel();
    return GetPictureEditor() != nullptr && pModel && pModel->IsEditMode() && !pModel->IsReadOnly();
}

void CDiagramController::OnUpdateInsertPicture(CCmdUI* pCmdUI)
{
    // A file or a scanner needs no picture editor.
    const BOOL bNoEditor = pCmdUI->m_nID == ID_INSERT_PICTURE_FILE || pCmdUI->m_nID == ID_PICTURE_FROM_SCANNER;
    pCmdUI->Enable(CanRunPictureCommand() ||
                   (bNoEditor && GetModel() && GetModel()->IsEditMode() && !GetModel()->IsReadOnly()));
    pCmdUI->SetCheck(GetState() == ControllerState::ImageReady);
}

void CDiagramController::OnInsertPictureNew()
{
    IPictureEditor* pEditor = GetPictureEditor();
    if (!pEditor || !CanRunPictureCommand())
        return;
    BOOL bTransparent = FALSE;
    COLORREF crKey = static_cast<COLORREF>(-1);
    HBITMAP hResult = nullptr;
    if (!pEditor->EditPicture(GetHostWnd(), nullptr, bTransparent, crKey, &hResult))
        return;
    CBitmap bitmap;
    bitmap.Attach(hResult);
    auto* pImage = new CImageComponent;
    CRefPtr<CComponent> picture(pImage);
    SetTemplate(pImage);
    if (pImage->CreateFromBitmap(&bitmap, bTransparent, crKey)) {
        SetState(ControllerState::ImageReady);
        SetToolCursor(IDC_PLACE_PICTURE);
    }
}

void CDiagramController::OnInsertPictureFile()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel || !pModel->IsEditMode() || pModel->IsReadOnly())
        return;
    CString defExt, filter;
    if (!defExt.LoadString(IDS_PICTURE_FILE_EXT))
        defExt = "bmp";
    filter.LoadString(IDS_PICTURE_FILE_FILTER);
    CString path;
    if (IPictureFileChooser* pChooser = GetPictureFileChooser()) {
        if (!pChooser->ChoosePictureFile(GetHostWnd(), defExt, filter, path))
            return;
    } else {
        CFileDialog dlg(TRUE, defExt, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, GetHostWnd());
        if (dlg.DoModal() != IDOK)
            return;
        path = dlg.GetPathName();
    }
    // Metafiles come with their own component, which is not part of the
    // editor yet: only raster pictures are read here.
    const int nDot = path.ReverseFind('.');
    if (nDot > path.ReverseFind('\\') && path.Mid(nDot + 1).CompareNoCase("emf") == 0)
        return;
    auto* pImage = new CImageComponent;
    CRefPtr<CComponent> picture(pImage);
    SetTemplate(pImage);
    CDib dib;
    if (!dib.LoadImageFile(path, &dib, FALSE))
        return;
    if (pImage->CreateFromDib(dib, dib.transparent, dib.transparentColor)) {
        SetState(ControllerState::ImageReady);
        SetToolCursor(IDC_PLACE_PICTURE);
    }
}

void CDiagramController::OnPictureFromScanner()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel || !pModel->IsEditMode() || pModel->IsReadOnly())
        return;
    // A source already enabled is still scanning: its own window is up.
    if (m_scanner.IsSourceEnabled())
        return;
    // The source manager is loaded for the first scan of this window, not
    // with every view: a system's source manager may watch the messages of
    // the window it was opened on. A program without one finds no scanner.
    if (!m_scanner.IsLoaded() && m_pHostWnd && m_pHostWnd->GetSafeHwnd())
        m_scanner.Open(m_pHostWnd->GetSafeHwnd());
    if (m_scanner.SelectSource())
        m_scanner.Acquire(1);
}

void CDiagramController::OnScannedImage(HGLOBAL hDib)
{
    if (!hDib)
        return;
    // The picture is read before anything changes: a source that sent a
    // picture it cannot have (a header claiming more than the block holds,
    // a block cut short) leaves the template and the state as they were.
    CDib dib;
    if (!dib.FromGlobalDib(hDib))
        return;
    auto* pImage = new CImageComponent;
    CRefPtr<CComponent> picture(pImage);
    if (!pImage->CreateFromDib(dib, FALSE, 0))
        return;
    SetTemplate(pImage);
    SetState(ControllerState::ImageReady);
    SetToolCursor(IDC_PLACE_PICTURE);
}

void CControllerScanner::OnImageReceived(HGLOBAL hDib, const TW_IMAGEINFO&) { m_owner.OnScannedImage(hDib); }

CImageComponent* CDiagramController::GetEditablePicture()
{
    CDiagramModel* pModel = GetModel();
    if (!pModel || !pModel->IsEditMode() || !pModel->ArePropertiesEditable() || m_selection.GetSize() != 1)
        return nullptr;
    CComponent* pTarget = m_selection[0];
    if (dynamic_cast<CSymbolComponent*>(pTarget))
        pTarget = pTarget->GetChildCount() > 0 ? pTarget->GetChild(0) : nullptr;
    auto* pImage = dynamic_cast<CImageComponent*>(pTarget);
    if (!pImage || !EditRules::Allows(pImage, PROPID_CAN_EDIT_PROPS))
        return nullptr;
    return pImage;
}

void CDiagramController::OnUpdateEditPicture(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPictureEditor() != nullptr && GetEditablePicture() != nullptr);
}

void CDiagramController::OnEditPicture()
{
    IPictureEditor* pEditor = GetPictureEditor();
    CImageComponent* pImage = GetEditablePicture();
    if (!pEditor || !pImage)
        return;
    HBITMAP hOld = PictureBitmapOf(pImage);
    if (!hOld)
        return;
    const BOOL bOldTransparent = pImage->GetTransparentBitmap();
    const COLORREF crOldKey = pImage->GetTransparencyColor();
    BOOL bTransparent = bOldTransparent;
    COLORREF crKey = crOldKey;
    HBITMAP hNew = nullptr;
    if (!pEditor->EditPicture(GetHostWnd(), hOld, bTransparent, crKey, &hNew)) {
        ::DeleteObject(hOld);
        return;
    }
    // OK is one step of the diagram's history: Undo brings the old picture
    // back.
    RunCommand(std::make_unique<CEditPictureCommand>(GetModel(), pImage, hOld, bOldTransparent, crOldKey, hNew,
                                                     bTransparent, crKey),
               FollowUp::None);
    if (m_pViewport)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}
