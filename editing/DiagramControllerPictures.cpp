// A picture the scanner transferred becomes the picture waiting to be
// placed. The picture commands themselves are in PictureCommands.cpp.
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

