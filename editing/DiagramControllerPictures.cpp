// The picture commands of the controller: a new picture drawn in the
// picture editor, a picture from a file, editing the selected picture
// (straight into the picture, outside the history), and a picture from the
// scanner.
#include <memory>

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
#include "resources/resource.h"
#include "shapes/ImageComponent.h"
#include "shapes/MetafileComponent.h"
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
    // A metafile keeps its drawing records in its own component, as large
    // as the metafile's frame; it waits as the template even when the file
    // cannot be read, but only a read one can be placed.
    const int nDot = path.ReverseFind('.');
    if (nDot > path.ReverseFind('\\') && path.Mid(nDot + 1).CompareNoCase("emf") == 0) {
        auto* pPicture = new CMetafileComponent;
        CRefPtr<CComponent> picture(pPicture);
        const RECT rcDefault = {0, 0, 100, 100};
        pPicture->Create(rcDefault);
        SetTemplate(pPicture);
        if (!pPicture->LoadFile(path))
            return;
        FitMetafileToFrame(pPicture, m_pViewport ? m_pViewport->GetUnitScale() : nullptr);
        SetState(ControllerState::ImageReady);
        SetToolCursor(IDC_PLACE_PICTURE);
        return;
    }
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
    BOOL bTransparent = pImage->GetTransparentBitmap();
    COLORREF crKey = pImage->GetTransparencyColor();
    HBITMAP hNew = nullptr;
    const BOOL bOK = pEditor->EditPicture(GetHostWnd(), hOld, bTransparent, crKey, &hNew);
    ::DeleteObject(hOld);
    if (!bOK || !hNew)
        return;
    // The new picture goes straight into the component: it is no step of the
    // diagram's history, so Undo does not bring the old picture back. The
    // diagram is changed all the same and asks to be saved.
    CBitmap bitmap;
    bitmap.Attach(hNew);
    if (!pImage->SetImageFromBitmap(&bitmap, bTransparent, crKey))
        return;
    pImage->SetTransparentBitmap(bTransparent);
    if (bTransparent)
        pImage->SetTransparencyColor(crKey);
    GetModel()->SetChangedFlag(1);
    if (m_pViewport)
        m_pViewport->InvalidateAll(TRUE, FALSE);
}
