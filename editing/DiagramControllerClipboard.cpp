// The clipboard, paste and drag and drop of the editing controller: the
// private format "Diagram" written and read, the plain formats of other
// programs read, and the commands Copy, Cut, Paste, Paste Special and
// Duplicate.
#include "editing/DiagramController.h"

#include <memory>
#include <vector>

#include "document/DiagramModel.h"
#include "editing/DiagramDropSource.h"
#include "editing/DiagramDropTarget.h"
#include "editing/DiagramRecords.h"
#include "editing/DiagramViewport.h"
#include "framework/Archive.h"
#include "framework/CmdUI.h"
#include "framework/Exception.h"
#include "framework/File.h"
#include "framework/MetaFileDC.h"
#include "framework/OleDataObject.h"
#include "framework/OleClientItem.h"
#include "framework/OleDataSource.h"
#include "framework/OlePasteSpecialDialog.h"
#include "framework/SharedFile.h"
#include "model/Connection.h"
#include "model/ISnapPoint.h"
#include "model/RefPtr.h"
#include "model/Rounding.h"
#include "model/UnitScale.h"
#include "resources/res_editing.h"
#include "shapes/SnapPoint.h"
#include "shapes/SymbolComponent.h"
#include "shapes/TextComponent.h"
#include "shapes/TextEditWnd.h"

namespace {

// The command ids of the Edit menu that this file answers.
const UINT kCmdCopy = 57634;
const UINT kCmdCut = 57635;
const UINT kCmdPaste = 57637;
const UINT kCmdPasteSpecial = 57639;
const UINT kCmdDuplicate = 32986;

// Windows gives the same id for this name in every process, so data passes between running
// instances through it. A changed name cuts the exchange with instances that still use the old
// one.
const char kDiagramFormat[] = "Diagram";

// One grid spacing in logical units, unrounded.
void GetGridStep(CDiagramViewport* pViewport, float* pfx, float* pfy)
{
    *pfx = 0.0f;
    *pfy = 0.0f;
    // Without a viewport or a unit scale both steps stay 0, and the next paste position then does
    // not advance.
    if (CUnitScale* pScale = pViewport != nullptr ? pViewport->GetUnitScale() : nullptr) {
        pScale->LengthToLogical(pViewport->m_gridSpacingX, pfx, 0);
        pScale->LengthToLogical(pViewport->m_gridSpacingY, pfy, 1);
    }
}

} // namespace

BOOL CDiagramController::RegisterClipboardFormat()
{
    if (m_clipboard.GetFormat() == 0)
        return FALSE;
    // Drag and drop needs OLE, the clipboard does not. The result therefore reports just the
    // format: it is TRUE even when no drop target was made.
    if (IsOleInitialized())
        CreateDropTarget();
    return TRUE;
}

// Registers the format on first use and keeps the id. 0 means not registered, so a failed
// registration is tried again at the next call, and callers have to check for 0.
UINT CControllerClipboard::GetFormat()
{
    if (m_nFormat == 0)
        m_nFormat = ::RegisterClipboardFormatA(kDiagramFormat);
    return m_nFormat;
}

CControllerClipboard::~CControllerClipboard() { DeleteDropTarget(); }

// May be called repeatedly: an existing target is kept, and without a viewport nothing happens, so
// a later call can still succeed.
void CControllerClipboard::CreateDropTarget()
{
    CDiagramViewport* pViewport = m_controller.m_pViewport;
    if (m_pDropTarget != nullptr || pViewport == nullptr)
        return;
    // The unique_ptr holds the target until SetViewport accepts it; a refused target is deleted
    // and m_pDropTarget stays null.
    auto pTarget = std::make_unique<CDiagramDropTarget>();
    if (pTarget->SetViewport(pViewport))
        m_pDropTarget = pTarget.release();
}

void CControllerClipboard::DeleteDropTarget()
{
    delete m_pDropTarget;
    // Set to null so that CreateDropTarget can make a new target afterwards.
    m_pDropTarget = nullptr;
}

void CDiagramController::CreateDropTarget() { m_clipboard.CreateDropTarget(); }

// The caller owns the returned object; BeginDragDrop keeps it in a unique_ptr for the length of
// the drag.
CDiagramDropSource* CDiagramController::CreateDropSource() { return new CDiagramDropSource; }

// ---- Writing ----------------------------------------------------------------

void CDiagramController::WriteComponents(CArchive& ar, CComponentList* pList)
{
    // What travels with a dragged component goes along.
    WriteDiagramRecords(ar, pList, m_state == ControllerState::MoveStart || m_state == ControllerState::Moving);
}

// The anchor and the records of the list in a new shared memory block, or
// null when writing failed.
static HGLOBAL WriteDiagramBlock(CDiagramController* pController, CComponentList* pList, POINT anchor)
{
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        {
            // The archive has its own scope because it buffers: it must be closed and gone before
            // the file gives up its memory, or the end of the data would be missing from the
            // block.
            CArchive ar(&file, CArchive::store);
            CDiagramModel* pModel = pController->GetModel();
            ar.m_pDocument = pModel != nullptr ? pModel->GetDocument() : nullptr;
            // The anchor comes first, x before y, as two 32-bit values. ReadDiagramData reads in
            // this same order, so a change here needs the same change there.
            ar << static_cast<LONG>(anchor.x) << static_cast<LONG>(anchor.y);
            pController->WriteComponents(ar, pList);
            ar.Close();
        }
        // Detach hands the block to the caller, who has to free it or pass it on to an owner such
        // as the clipboard or the data source.
        return file.Detach();
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

// A picture of the components and what belongs with them, drawn as the
// viewport exports them; null when there is nothing to draw or no metafile.
static HENHMETAFILE RenderClipboardMetafile(CDiagramViewport* pViewport, CComponentList* pList)
{
    if (pViewport == nullptr)
        return nullptr;
    CString strDescription;
    const BOOL bDescribed = strDescription.LoadString(IDS_METAFILE_DESCRIPTION);
    try {
        // The description is optional: if its string resource does not load, the picture is
        // rendered without one.
        std::unique_ptr<CMetaFileDC> pDC(
            pViewport->RenderToMetafile(pList, bDescribed ? static_cast<LPCSTR>(strDescription) : nullptr));
        // CloseEnhanced ends the recording and yields the handle, which then belongs to the
        // caller; the DC object itself is destroyed here.
        return pDC != nullptr ? pDC->CloseEnhanced() : nullptr;
    } catch (CException* e) {
        e->Delete();
        return nullptr;
    }
}

// Puts the components on the clipboard in two forms, the private block and a picture. Both are
// prepared before the clipboard is opened, so a failed write leaves its old content alone and the
// clipboard is not held open during rendering.
void CDiagramController::CopyToClipboard(CComponentList* pList)
{
    if (pList == nullptr || pList->GetSize() == 0)
        return;
    HGLOBAL hBlock = WriteDiagramBlock(this, pList, m_gesture.m_ptPressLogical);
    if (hBlock == nullptr)
        return;
    // A null picture is no failure: the private format is then offered alone.
    HENHMETAFILE hPicture = RenderClipboardMetafile(m_pViewport, pList);
    CWnd* pHost = GetHostWnd();
    if (!::OpenClipboard(pHost != nullptr ? pHost->m_hWnd : nullptr)) {
        ::GlobalFree(hBlock);
        // The clipboard has taken nothing yet, so both handles are still this method's to free.
        if (hPicture != nullptr)
            ::DeleteEnhMetaFile(hPicture);
        return;
    }
    ::EmptyClipboard();
    // On success the system owns the handle and it must not be freed here; on failure it is still
    // ours. The same holds for the picture below, and each is handled separately, so one format
    // can arrive without the other.
    if (::SetClipboardData(m_clipboard.GetFormat(), hBlock) == nullptr)
        ::GlobalFree(hBlock);
    if (hPicture != nullptr && ::SetClipboardData(CF_ENHMETAFILE, hPicture) == nullptr)
        ::DeleteEnhMetaFile(hPicture);
    ::CloseClipboard();
}

// ---- Reading ----------------------------------------------------------------

void CDiagramController::ReadComponents(CArchive& ar, CComponentList* pOut, CComponentList* pPartners)
{
    // The stream holds two groups of records. The partners are read first because the second read
    // is given them along with the archive.
    ReadComponentRecords(ar, pPartners);
    try {
        ReadComponentRecords(ar, pOut, pPartners);
    } catch (...) {
        // The caller gets the exception instead of a usable result, so the partners from the first
        // read are released here before it travels on.
        ReleaseReadComponents(pPartners);
        throw;
    }
}

// Reads the private format from a clipboard or drag data object. FALSE means the format is not
// there or gave no file; damaged data throws instead. The out lists are appended to, not cleared,
// and get their entries after the whole read has succeeded, so a caller never sees half of one.
BOOL CControllerClipboard::ReadDiagramData(COleDataObject* pData, POINT* pAnchor, CComponentList* pOut,
                                           CComponentList* pPartners)
{
    const CLIPFORMAT cfDiagram = static_cast<CLIPFORMAT>(GetFormat());
    if (cfDiagram == 0 || !pData->IsDataAvailable(cfDiagram))
        return FALSE;
    std::unique_ptr<CFile> pFile(pData->GetFileData(cfDiagram));
    if (pFile == nullptr)
        return FALSE;
    CComponentList read;
    CComponentList partners;
    {
        // Declared after the file and in an inner scope, so the archive is destroyed before the
        // file it reads from.
        CArchive ar(pFile.get(), CArchive::load);
        CDiagramModel* pModel = m_controller.GetModel();
        ar.m_pDocument = pModel != nullptr ? pModel->GetDocument() : nullptr;
        LONG x = 0, y = 0;
        ar >> x >> y;
        if (pAnchor)
            *pAnchor = POINT{x, y};
        m_controller.ReadComponents(ar, &read, &partners);
        try {
            // Closing can throw too, and by then both lists are filled. They are plain locals that
            // the caller cannot reach, so their components are released here.
            ar.Close();
        } catch (...) {
            ReleaseReadComponents(&read);
            ReleaseReadComponents(&partners);
            throw;
        }
    }
    for (int i = 0; i < partners.GetSize(); ++i)
        pPartners->Add(partners[i]);
    for (int i = 0; i < read.GetSize(); ++i)
        pOut->Add(read[i]);
    return TRUE;
}

// Takes the first form that applies: the private format, then text, metafile and bitmap. Text and
// metafile also need their paste flag. With text and a picture both on the clipboard, m_bPasteText
// decides for the text; with the flag off the test moves on to the picture. A form that was chosen
// but yields null is not followed by another try.
void CDiagramController::InsertFromDataObject(CComponentList* pOut)
{
    COleDataObject data;
    if (!data.AttachClipboard())
        return;
    CComponentList read;
    CComponentList partners;
    // A paste goes to the next paste position: the source's anchor is not
    // wanted.
    if (m_clipboard.ReadDiagramData(&data, nullptr, &read, &partners)) {
        // The partners stay behind here: what the caller receives is the contents of read.
        DropPartners(&read, &partners);
        for (int i = 0; i < read.GetSize(); ++i)
            pOut->Add(read[i]);
        return;
    }
    CComponent* pMade = nullptr;
    if (m_clipboard.m_bPasteText && data.IsDataAvailable(CF_TEXT))
        pMade = MakeTextFromData(&data);
    else if (m_clipboard.m_bPasteMetafile && data.IsDataAvailable(CF_ENHMETAFILE))
        pMade = MakeMetafileFromData(&data, m_pViewport != nullptr ? m_pViewport->GetUnitScale() : nullptr);
    else if (data.IsDataAvailable(CF_DIB) || data.IsDataAvailable(CF_BITMAP))
        pMade = MakeImageFromData(&data, TRUE, TRUE);
    if (pMade != nullptr)
        pOut->Add(pMade);
}

// Lets the user pick the form in a dialog. Cancelling leaves pOut unchanged, which
// PlacePastedComponents accepts as an empty list.
void CDiagramController::InsertFromPasteSpecial(CComponentList* pOut)
{
    COlePasteSpecialDialog dlg(PSF_SELECTPASTE, nullptr, GetHostWnd());
    dlg.AddStandardFormats(TRUE);
    if (dlg.DoModal() != IDOK || dlg.GetDataObject() == nullptr)
        return;
    COleDataObject data;
    // FALSE means attached without taking over the reference: the dialog keeps the data object.
    // The dialog is declared first and so outlives this wrapper.
    data.Attach(dlg.GetDataObject(), FALSE);
    CUnitScale* pScale = m_pViewport != nullptr ? m_pViewport->GetUnitScale() : nullptr;
    CComponent* pMade = nullptr;
    switch (dlg.GetSelectionType()) {
    case COlePasteSpecialDialog::pasteStatic:
        // A picture is pasted as the program's own picture of its kind.
        switch (dlg.GetSelectedFormat().cfFormat) {
        case CF_ENHMETAFILE:
            pMade = MakeMetafileFromData(&data, pScale);
            break;
        case CF_METAFILEPICT:
            pMade = MakeMetafileFromPictData(&data, pScale, TRUE);
            break;
        default:
            pMade = MakeImageFromData(&data, TRUE, TRUE);
            break;
        }
        break;
    case COlePasteSpecialDialog::pasteNormal:
    case COlePasteSpecialDialog::pasteLink:
        // Embedding and linking share one path; the flag alone tells them apart.
        pMade = m_clipboard.CreateOleObjectFromData(&data, dlg.GetSelectionType() == COlePasteSpecialDialog::pasteLink);
        break;
    default:
        break;
    }
    if (pMade != nullptr)
        pOut->Add(pMade);
}

void CDiagramController::PlacePastedComponents(CComponentList* pList)
{
    if (pList == nullptr || pList->GetSize() == 0)
        return;
    // The pasted components and what travels with them, each once; those
    // added here are held for as long as the placement runs.
    CComponentList moving;
    // The set guards against duplicates: insert reports whether the component was new, and
    // CollectCarried gets the same set so that a component both pasted and carried is moved once,
    // not twice.
    CComponentSet listed;
    std::vector<CRefPtr<CComponent>> carriedHeld;
    for (int i = 0; i < pList->GetSize(); ++i)
        if (listed.insert((*pList)[i]).second)
            moving.Add((*pList)[i]);
    // The count is fixed before the loop because CollectCarried appends to the same list. Just the
    // pasted components are asked here for what they carry.
    const int nPasted = moving.GetSize();
    for (int i = 0; i < nPasted; ++i) {
        const int nBefore = moving.GetSize();
        moving[i]->CollectCarried(&moving, &listed);
        // Entries from nBefore on are the ones this call added. With 3 pasted components and 2
        // found for the first, indexes 3 and 4 get a reference.
        for (int j = nBefore; j < moving.GetSize(); ++j)
            carriedHeld.emplace_back(moving[j]);
    }
    const RECT bounds = UnionOfComponentBounds(&moving);
    // The offset takes the top left corner of the common bounds to the next paste position: with
    // bounds.left at 100 and a next position of 120, dx is 20.
    int dx = m_clipboard.m_ptNextPaste.x - bounds.left;
    int dy = m_clipboard.m_ptNextPaste.y - bounds.top;
    // A paste at its source's place would hide the source exactly.
    if (dx >= -9 && dx <= 9 && dy >= -9 && dy <= 9) {
        // Both offsets must be small for this. An offset of 4, -9 becomes 10, 10, while 4, 12 is
        // kept, since 12 already sets the copy apart.
        dx = 10;
        dy = 10;
    }
    // Runs after the minimum offset was set, and may change dx and dy once more. All the steps
    // below have to use the offset as it stands after this call.
    if (IDiagramModel* pDiagram = GetModel())
        pDiagram->ConstrainOffsetToPage(&moving, &dx, &dy, &bounds);
    for (int i = 0; i < moving.GetSize(); ++i) {
        moving[i]->Translate(dx, dy);
        moving[i]->UpdateBounds(nullptr, FALSE);
    }
    if (m_pViewport != nullptr) {
        RECT moved = bounds;
        ::OffsetRect(&moved, dx, dy);
        const RECT visible = m_pViewport->GetVisibleRect();
        int sx = 0, sy = 0;
        // Scrolls right and down by just the overhang: with moved.right at 900 and visible.right
        // at 800, sx is 100. An overhang to the left or the top causes no scrolling.
        if (moved.right > visible.right)
            sx = moved.right - visible.right;
        if (moved.bottom > visible.bottom)
            sy = moved.bottom - visible.bottom;
        if (sx != 0 || sy != 0)
            m_pViewport->ScrollTo(sx, sy);
    }
    // Inserts the pasted list, not moving: the carried components were added there to be shifted
    // along, and are not handed over as separate insertions.
    InsertComponents(pList, 1);
    float fx, fy;
    GetGridStep(m_pViewport, &fx, &fy);
    // Each paste moves the next position on by about one grid step, so repeated pastes form a
    // staircase. With a grid of 20, a source at 100 is pasted at 120, then at 140, unless the page
    // limits intervene.
    m_clipboard.m_ptNextPaste.x += TruncatePlusHalf(fx);
    m_clipboard.m_ptNextPaste.y += TruncatePlusHalf(fy);
}

// ---- Drag ---------------------------------------------------------------------

void CDiagramController::BeginDragDrop()
{
    // Each way out after the state has changed to Moving has to put this state back.
    const ControllerState previous = m_state;
    m_gesture.m_workList.SetSize(0);
    CollectMovable(m_selection.GetList(), &m_gesture.m_workList);
    if (m_gesture.m_workList.GetSize() == 0)
        return;
    // Must be set before the block is written: WriteComponents looks at the state to decide
    // whether carried components go along. OnTimer also relies on it to let the drop target scroll
    // during the drag.
    m_state = ControllerState::Moving;
    HGLOBAL hBlock = WriteDiagramBlock(this, &m_gesture.m_workList, m_gesture.m_ptPressLogical);
    if (hBlock == nullptr) {
        m_gesture.m_workList.SetSize(0);
        m_state = previous;
        return;
    }
    DROPEFFECT result = DROPEFFECT_NONE;
    std::vector<CComponent*> confirmed;
    BOOL bDroppedOnSource = FALSE;
    {
        COleDataSource source;
        // The data source takes over the block, so it is not freed here; the same goes for the
        // picture cached below.
        source.CacheGlobalData(static_cast<CLIPFORMAT>(m_clipboard.GetFormat()), hBlock);
        if (HENHMETAFILE hPicture = RenderClipboardMetafile(m_pViewport, &m_gesture.m_workList)) {
            // Zeroing leaves pUnkForRelease null, which tells OLE to delete the metafile itself
            // when the medium is released.
            STGMEDIUM medium = {};
            medium.tymed = TYMED_ENHMF;
            medium.hEnhMetaFile = hPicture;
            source.CacheData(CF_ENHMETAFILE, &medium);
        }
        CDiagramDrag drag(GetModel());
        std::unique_ptr<CDiagramDropSource> pDropSource(CreateDropSource());
        // Returns when the drag has ended by a drop or a cancel. Messages are handled meanwhile,
        // including the timer that scrolls the view.
        result = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_SCROLL, nullptr, pDropSource.get());
        StopAutoScroll();
        // The answers are taken from drag while it still exists; the deletion below runs after
        // this scope and works from these copies.
        bDroppedOnSource = drag.IsDroppedOnSource();
        // A move elsewhere takes away only what the target says it holds
        // now; anything it could not take stays here.
        for (int i = 0; i < m_gesture.m_workList.GetSize(); ++i)
            if (drag.IsConfirmed(m_gesture.m_workList[i]->GetId()))
                confirmed.push_back(m_gesture.m_workList[i]);
    }
    // The scroll bit can accompany the real effect. Left in, a move would not compare equal to
    // DROPEFFECT_MOVE and the moved components would stay.
    result &= ~DROPEFFECT_SCROLL;
    if (result == DROPEFFECT_NONE) {
        OnReleaseBeforeDrag(0, POINT{0, 0});
    } else if (result == DROPEFFECT_MOVE && !bDroppedOnSource && !confirmed.empty()) {
        // A copy deletes nothing, nor does a move dropped on the source diagram itself. With 3
        // components dragged elsewhere and 2 confirmed, those 2 are deleted and the third remains.
        CComponentList doomed;
        for (CComponent* pComponent : confirmed)
            doomed.Add(pComponent);
        DeleteComponents(&doomed);
    }
    m_gesture.m_workList.SetSize(0);
    m_state = previous;
}

// ---- Commands -------------------------------------------------------------------

BOOL CControllerClipboard::OnCommand(UINT nID)
{
    if (nID != kCmdCopy && nID != kCmdCut && nID != kCmdPaste && nID != kCmdPasteSpecial && nID != kCmdDuplicate)
        return FALSE;
    // The in-place editor has its own clipboard commands.
    CTextEditWnd* pEditor = m_controller.m_pTextInEdit ? m_controller.m_pTextInEdit->GetEditWindow() : nullptr;
    if (pEditor != nullptr && pEditor->m_hWnd != nullptr) {
        // Paste Special and Duplicate have no counterpart in the editor and give 0. They still
        // count as handled, so they do not act on the diagram while its text is being edited.
        const UINT message = nID == kCmdCopy ? WM_COPY : nID == kCmdCut ? WM_CUT : nID == kCmdPaste ? WM_PASTE : 0;
        if (message != 0)
            pEditor->SendMessage(message, 0, 0);
        return TRUE;
    }
    // The commands work on a copy: deleting changes the selection.
    CComponentList selection;
    for (int i = 0; i < m_controller.m_selection.GetSize(); ++i)
        selection.Add(m_controller.m_selection[i]);
    auto copy = [&] {
        m_controller.CopyToClipboard(&selection);
        // With nothing selected, the clipboard and the next paste position both stay as they were.
        if (selection.GetSize() == 0)
            return;
        const RECT bounds = UnionOfComponentBounds(&selection);
        float fx, fy;
        GetGridStep(m_controller.m_pViewport, &fx, &fy);
        // The next paste goes one grid step right of and below the source: bounds.left of 100 and
        // a step of 20 give 120. The bounds cover the selection alone, without carried components.
        m_ptNextPaste = POINT{TruncateTowardZero(bounds.left + fx), TruncateTowardZero(bounds.top + fy)};
    };
    auto paste = [&] {
        CComponentList pasted;
        try {
            m_controller.InsertFromDataObject(&pasted);
        } catch (CException* e) {
            // Damaged data pastes nothing.
            e->Delete();
            return;
        }
        m_controller.PlacePastedComponents(&pasted);
        // Comes after the placement, because the components must stay alive until they have been
        // inserted.
        ReleaseReadComponents(&pasted);
    };
    switch (nID) {
    case kCmdCopy:
        copy();
        break;
    case kCmdCut:
        m_controller.CopyToClipboard(&selection);
        if (selection.GetSize() > 0)
            m_controller.DeleteComponents(&selection);
        // After a cut the next paste starts from the origin, not from a step beside the old place;
        // PlacePastedComponents still applies its minimum offset and the page limits.
        m_ptNextPaste = POINT{0, 0};
        break;
    case kCmdPaste:
        paste();
        break;
    case kCmdDuplicate:
        // Duplicate goes through the clipboard and replaces its content. The copy also resets the
        // paste position, so the duplicate lands beside its source wherever the last paste went.
        if (selection.GetSize() > 0) {
            copy();
            paste();
        }
        break;
    // The test at the top lets five ids through and four have their own case, so this one is Paste
    // Special.
    default: {
        CComponentList pasted;
        try {
            m_controller.InsertFromPasteSpecial(&pasted);
        } catch (CException* e) {
            // Data that cannot be read pastes nothing.
            e->Delete();
            return TRUE;
        }
        m_controller.PlacePastedComponents(&pasted);
        ReleaseReadComponents(&pasted);
        break;
    }
    }
    return TRUE;
}

BOOL CControllerClipboard::OnUpdateCommand(CCmdUI* pCmdUI)
{
    const UINT nID = pCmdUI->m_nID;
    if (nID != kCmdCopy && nID != kCmdCut && nID != kCmdPaste && nID != kCmdPasteSpecial && nID != kCmdDuplicate)
        return FALSE;
    IDiagramModel* pDiagram = m_controller.GetModel();
    const BOOL bEdit = pDiagram != nullptr && pDiagram->IsEditMode();
    // Built on bEdit, which is FALSE for a null diagram, so the pointer is not followed in that
    // case.
    const BOOL bWritable = bEdit && !pDiagram->IsReadOnly();
    const BOOL bSelected = m_controller.m_selection.GetSize() > 0;
    switch (nID) {
    case kCmdCopy:
        // Copying leaves the diagram unchanged, so it stays available in a read-only one.
        pCmdUI->Enable(bEdit && bSelected);
        break;
    case kCmdCut:
    case kCmdDuplicate:
        // Both change the diagram.
        pCmdUI->Enable(bWritable && bSelected);
        break;
    case kCmdPaste:
        // CF_BITMAP needs no test of its own, as Windows offers CF_DIB whenever a bitmap is on the
        // clipboard.
        pCmdUI->Enable(bWritable && ((GetFormat() != 0 && ::IsClipboardFormatAvailable(GetFormat())) ||
                                     ::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_DIB) ||
                                     ::IsClipboardFormatAvailable(CF_ENHMETAFILE)));
        break;
    default: {
        CTextEditWnd* pEditor = m_controller.m_pTextInEdit ? m_controller.m_pTextInEdit->GetEditWindow() : nullptr;
        // Disabled while the editor window exists, in line with OnCommand, which does nothing for
        // Paste Special then.
        pCmdUI->Enable(bWritable && (pEditor == nullptr || pEditor->m_hWnd == nullptr) && COleClientItem::CanPaste());
        break;
    }
    }
    return TRUE;
}
