/*
 * Lets the user choose whether one toolbar button or menu item shows an image, a text or both, and
 * which image it takes. The constructor copies the button's state out of the bar, the handlers
 * change only the dialog's own members, and OnOK hands the result back through
 * SetButtonAppearance, so cancelling leaves the bar as it was. m_nMode, m_bShowImage and
 * m_bShowText describe the same choice and change together. m_bUserImage tells whether m_nImage
 * counts as a user image. EnableControls has to run after a change to these members, since it also
 * repaints the preview that OnPaint draws.
 */
#include "dialogs/ButtonAppearanceDlg.h"

#include "framework/DataExchange.h"
#include "framework/FrameWnd.h"
#include "framework/MessageBox.h"
#include "framework/WinApp.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitToolBar.h"
#include "toolbarkit/KitMenuBar.h"
#include "toolbarkit/KitPopupMenuWnd.h"
#include "toolbarkit/KitToolbarButton.h"
#include "toolbarkit/KitUserImages.h"
#include "toolbarkit/KitUserToolsManager.h"
#include "toolbarkit/KitWorkspace.h"

BEGIN_MESSAGE_MAP(CButtonAppearanceDlg, CHelpDialog)
ON_BN_CLICKED(IDC_CUST_BA_IMAGE_ONLY, &CButtonAppearanceDlg::OnModeChange)
ON_BN_CLICKED(IDC_CUST_BA_TEXT_ONLY, &CButtonAppearanceDlg::OnModeChange)
ON_BN_CLICKED(IDC_CUST_BA_IMAGE_TEXT, &CButtonAppearanceDlg::OnModeChange)
ON_BN_CLICKED(IDC_CUST_BA_DEFAULT_RADIO, &CButtonAppearanceDlg::OnDefaultImage)
ON_BN_CLICKED(IDC_CUST_BA_USER_RADIO, &CButtonAppearanceDlg::OnUserImage)
ON_LBN_SELCHANGE(IDC_CUST_BA_IMAGES, &CButtonAppearanceDlg::OnImageListChange)
ON_WM_PAINT()
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

namespace {
// The radios in dialog order: image only, text only, image and text.
const int kModeIds[] = {IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_TEXT_ONLY, IDC_CUST_BA_IMAGE_TEXT};
// A cell of the user image list: the image with a margin for the frame
// around the chosen one.
const int kImageCellWidth = CKitUserImages::kImageWidth + 8;
const int kImageCellHeight = CKitUserImages::kImageHeight + 6;
} // namespace

// Takes a snapshot of the button at nIndex. With no bar or an index out of range it stops early,
// and the members keep their initial values: image shown, no text, command number 0. A negative
// nFirstUserImage counts as 0.
CButtonAppearanceDlg::CButtonAppearanceDlg(CKitToolBar* pBar, int nIndex, CKitUserImages* pImages, CWnd* pParent,
                                           int nFirstUserImage, BOOL bMenuMode)
    : CHelpDialog(IDD_CUST_BUTTON_APPEARANCE, pParent), m_bShowImage(TRUE), m_bShowText(FALSE), m_pBar(pBar),
      m_nIndex(nIndex), m_pImages(pImages), m_nFirstUserImage(nFirstUserImage < 0 ? 0 : nFirstUserImage),
      m_bMenuMode(bMenuMode)
{
    if (m_pBar == nullptr)
        return;
    const std::vector<CKitToolBar::SButton> buttons = m_pBar->GetButtons();
    if (nIndex < 0 || nIndex >= static_cast<int>(buttons.size()))
        return;
    const CKitToolBar::SButton& button = buttons[nIndex];
    m_nID = button.nID;
    // A bar may have no button object for this command; the button then counts as neither locked
    // nor in need of its text.
    if (const CKitToolbarButton* pObject = m_pBar->GetButtonObject(m_nID)) {
        m_bLocked = pObject->m_bLocked;
        m_bTextRequired = pObject->m_bTextRequired;
    }
    if (auto* pWorkspace = dynamic_cast<CKitWorkspace*>(AfxGetApp()))
        if (CKitUserToolsManager* pTools = pWorkspace->GetUserToolsManager())
            m_pUserTool = pTools->FindTool(m_nID);
    m_nDefaultImage = m_pBar->GetButtonDefaultImage(nIndex);
    m_nOpenUserImage = button.nUserImage;
    // A command with neither a tool's icon nor an image of its own can only
    // show a user image.
    m_bUserImage = m_nOpenUserImage >= 0 || (m_pUserTool == nullptr && m_nDefaultImage < 0);
    // The image the button had on opening wins. With user image 3 this gives 3; with no user image
    // but own image 7 it gives 7; with neither, and no tool, it gives -1, which means that nothing
    // is chosen yet.
    m_nImage = m_nOpenUserImage >= 0 ? m_nOpenUserImage : (m_bUserImage ? -1 : m_nDefaultImage);
    m_bShowImage = (button.dwFlags & CKitToolBar::ButtonNoImage) == 0 && m_pBar->GetButtonImage(nIndex) >= 0;
    // Text is also switched on when no image is shown, so that the dialog does not open on a
    // button with nothing on its face.
    m_bShowText = m_bMenuMode || m_bTextRequired || (button.dwFlags & CKitToolBar::ButtonShowText) != 0 ||
                  !m_bShowImage;
    CString strText = button.strText;
    // A button without a text of its own takes the part of the command's string after the line
    // break: "Opens a file\nOpen" gives "Open". A string without a break gives an empty text.
    if (strText.IsEmpty()) {
        CString strFull;
        strFull.LoadString(m_nID);
        const int nNewLine = strFull.Find('\n');
        strText = nNewLine >= 0 ? strFull.Mid(nNewLine + 1) : CString();
    }
    // The edit box shows only the part before the tab. "Copy\tCtrl+C" is split into "Copy" and
    // "Ctrl+C", and OnOK joins them again, so the user cannot lose the accelerator by editing the
    // text.
    const int nTab = strText.Find('\t');
    if (nTab >= 0) {
        m_strAccelerator = strText.Mid(nTab + 1);
        strText = strText.Left(nTab);
    }
    m_strText = strText;
    // The mode is an index into kModeIds: 0 for image only, 1 for text only, 2 for both.
    m_nMode = !m_bShowImage ? 1 : (m_bShowText ? 2 : 0);
}

CButtonAppearanceDlg::~CButtonAppearanceDlg()
{
    if (m_hUserImages != nullptr)
        ImageList_Destroy(m_hUserImages);
}

void CButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX)
{
    CHelpDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CUST_BA_TEXT, m_textEdit);
    DDX_Text(pDX, IDC_CUST_BA_TEXT, m_strText);
    DDX_Text(pDX, IDC_CUST_DESCRIPTION, m_strDescription);
}

BOOL CButtonAppearanceDlg::OnInitDialog()
{
    // The description has to be fetched before the base call below, because the data exchange made
    // there moves m_strDescription into its control.
    if (CWnd* pMain = AfxGetMainWnd()) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pMain))
            pFrame->GetMessageString(m_nID, m_strDescription);
    }
    CHelpDialog::OnInitDialog();
    CheckRadioButton(IDC_CUST_BA_IMAGE_ONLY, IDC_CUST_BA_IMAGE_TEXT, kModeIds[m_nMode]);
    if (m_pImages != nullptr) {
        FillImageList();
    } else {
        GetDlgItem(IDC_CUST_BA_USER_RADIO)->EnableWindow(FALSE);
        GetDlgItem(IDC_CUST_BA_IMAGES)->EnableWindow(FALSE);
        // With no collection to choose from and no image of its own, the button can only show
        // text, so both modes with an image are closed.
        if (m_nImage < 0) {
            GetDlgItem(IDC_CUST_BA_IMAGE_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_CUST_BA_IMAGE_TEXT)->EnableWindow(FALSE);
        }
    }
    // A locked button keeps its own image, so the default radio is checked for it even when
    // m_bUserImage is set.
    const BOOL bUserRadio = m_bUserImage && !m_bLocked;
    CheckDlgButton(bUserRadio ? IDC_CUST_BA_USER_RADIO : IDC_CUST_BA_DEFAULT_RADIO, TRUE);
    CheckDlgButton(bUserRadio ? IDC_CUST_BA_DEFAULT_RADIO : IDC_CUST_BA_USER_RADIO, FALSE);
    // A menu item keeps its modes; a button that needs its text has no
    // image-only mode.
    if (m_bMenuMode)
        for (int nID : kModeIds)
            GetDlgItem(nID)->EnableWindow(FALSE);
    if (m_bTextRequired)
        GetDlgItem(IDC_CUST_BA_IMAGE_ONLY)->EnableWindow(FALSE);
    EnableControls();
    return TRUE;
}

// Rebuilds the list from the collection. The image list made here belongs to the dialog: an older
// one is destroyed first and the last one in the destructor.
void CButtonAppearanceDlg::FillImageList()
{
    if (m_hUserImages != nullptr)
        ImageList_Destroy(m_hUserImages);
    m_hUserImages = m_pImages->CreateImageList();
    SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_RESETCONTENT, 0, 0);
    SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_SETITEMHEIGHT, 0, kImageCellHeight);
    SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_SETCOLUMNWIDTH, kImageCellWidth, 0);
    // The value passed in place of a string is the image's index in the collection. OnDrawItem and
    // OnImageListChange get it back as the item's data, so a line number must not be taken for an
    // image number.
    for (int i = m_nFirstUserImage; i < m_pImages->GetCount(); ++i)
        SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    const int nLine = m_bUserImage && m_nImage >= m_nFirstUserImage ? m_nImage - m_nFirstUserImage : -1;
    SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_SETCURSEL, static_cast<WPARAM>(nLine), 0);
}

CRect CButtonAppearanceDlg::GetDefaultImageRect()
{
    CRect rc;
    GetDlgItem(IDC_CUST_BA_DEFAULT_AREA)->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

// Sets the controls that depend on mode, lock and image source. The image can be changed only
// while it is shown, on a button that is neither a menu item nor locked; the list also needs the
// user image radio to be in force.
void CButtonAppearanceDlg::EnableControls()
{
    const BOOL bImages = m_pImages != nullptr;
    const BOOL bImageFree = m_bShowImage && !m_bMenuMode && !m_bLocked;
    // The text of a user tool's menu item cannot be edited here, though it is shown.
    GetDlgItem(IDC_CUST_BA_TEXT)->EnableWindow(m_bShowText && !(m_bMenuMode && m_pUserTool != nullptr));
    GetDlgItem(IDC_CUST_BA_IMAGES)->EnableWindow(bImageFree && m_bUserImage && bImages);
    GetDlgItem(IDC_CUST_BA_USER_RADIO)->EnableWindow(bImageFree && bImages);
    GetDlgItem(IDC_CUST_BA_DEFAULT_RADIO)->EnableWindow(m_pUserTool != nullptr || (bImageFree && m_nDefaultImage >= 0));
    // OnPaint draws the default image according to m_bShowImage, so its area must be repainted
    // after a change of mode.
    const CRect rc = GetDefaultImageRect();
    InvalidateRect(&rc);
}

void CButtonAppearanceDlg::OnModeChange()
{
    for (int i = 0; i < 3; ++i) {
        if (IsDlgButtonChecked(kModeIds[i]))
            m_nMode = i;
    }
    // Mode 1 is the one without an image and mode 0 the one without text; mode 2 sets both flags.
    m_bShowImage = m_nMode != 1;
    m_bShowText = m_nMode != 0;
    EnableControls();
}

// Switches to a user image without choosing one. The list's selection is cleared along with
// m_nImage so that the two agree, and OnOK refuses an image mode until a line is picked.
void CButtonAppearanceDlg::OnUserImage()
{
    // The user picks the image from the list next.
    m_nImage = -1;
    m_bUserImage = TRUE;
    SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    CheckDlgButton(IDC_CUST_BA_USER_RADIO, TRUE);
    CheckDlgButton(IDC_CUST_BA_DEFAULT_RADIO, FALSE);
    EnableControls();
}

void CButtonAppearanceDlg::OnDefaultImage()
{
    m_nImage = m_nOpenUserImage >= 0 ? m_nOpenUserImage : m_nDefaultImage;
    // OnOK looks at m_nImage only while this flag is set, so clearing it is what brings the
    // command's own image back.
    m_bUserImage = FALSE;
    CheckDlgButton(IDC_CUST_BA_DEFAULT_RADIO, TRUE);
    CheckDlgButton(IDC_CUST_BA_USER_RADIO, FALSE);
    EnableControls();
}

void CButtonAppearanceDlg::OnImageListChange()
{
    // LB_GETCURSEL answers LB_ERR, which is -1, when no line is selected; m_nImage then becomes -1
    // as well.
    const LRESULT nLine = SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_GETCURSEL, 0, 0);
    m_nImage = nLine < 0 ? -1
                         : static_cast<int>(SendDlgItemMessage(IDC_CUST_BA_IMAGES, LB_GETITEMDATA,
                                                               static_cast<WPARAM>(nLine), 0));
}

void CButtonAppearanceDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An item number of -1 comes when the list is empty and only its focus is to be drawn; there
    // is no image behind it, so it goes to the base class like the other controls.
    if (nIDCtl != IDC_CUST_BA_IMAGES || lpDrawItemStruct->itemID == static_cast<UINT>(-1)) {
        CHelpDialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    HDC hDC = lpDrawItemStruct->hDC;
    const RECT& rc = lpDrawItemStruct->rcItem;
    // The list's own selection decides: a focus change alone does not say
    // which image is chosen.
    const BOOL bSelected =
        (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ||
        ::SendMessageA(lpDrawItemStruct->hwndItem, LB_GETCURSEL, 0, 0) == static_cast<LRESULT>(lpDrawItemStruct->itemID);
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    if (bSelected) {
        // The chosen image sits on the selection colour in a sunken frame.
        RECT rcFrame = rc;
        ::InflateRect(&rcFrame, -1, -1);
        ::FillRect(hDC, &rcFrame, ::GetSysColorBrush(COLOR_HIGHLIGHT));
        ::DrawEdge(hDC, &rcFrame, BDR_SUNKENOUTER, BF_RECT);
    }
    // The image is centred in its cell. In a cell of the size set by FillImageList this leaves 4
    // pixels on the left and 3 above, which is where the frame shows.
    if (m_hUserImages != nullptr)
        ImageList_Draw(m_hUserImages, static_cast<int>(lpDrawItemStruct->itemData), hDC,
                       rc.left + (rc.right - rc.left - CKitUserImages::kImageWidth) / 2,
                       rc.top + (rc.bottom - rc.top - CKitUserImages::kImageHeight) / 2, ILD_TRANSPARENT);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        ::DrawFocusRect(hDC, &rc);
}

// Draws the default image area. The order of the cases matters: a user tool's icon comes first,
// then the face of a locked button, and only then the plain own image, which is the one case that
// depends on the mode.
void CButtonAppearanceDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    const CRect rc = GetDefaultImageRect();
    if (m_pUserTool != nullptr && m_pUserTool->GetIcon() != nullptr) {
        ::DrawIconEx(hDC, rc.left + 2, rc.top + 2, m_pUserTool->GetIcon(), 16, 16, 0, nullptr, DI_NORMAL);
    } else if (m_bLocked && m_pBar != nullptr) {
        // A locked button is shown whole, whatever the mode: its face with
        // its own image and without its text.
        int cx = 16, cy = 15;
        if (m_pBar->GetImageList() != nullptr)
            ImageList_GetIconSize(m_pBar->GetImageList(), &cx, &cy);
        // The face leaves 3 pixels before the image and 4 after it: an image of 16 by 15 gets a
        // face of 23 by 22.
        RECT rcButton = {rc.left, rc.top, rc.left + cx + 7, rc.top + cy + 7};
        ::DrawFrameControl(hDC, &rcButton, DFC_BUTTON, DFCS_BUTTONPUSH);
        if (m_nDefaultImage >= 0 && m_pBar->GetImageList() != nullptr)
            ImageList_Draw(m_pBar->GetImageList(), m_nDefaultImage, hDC, rc.left + 3, rc.top + 3, ILD_TRANSPARENT);
    } else if (m_bShowImage && m_nDefaultImage >= 0 && m_pBar != nullptr && m_pBar->GetImageList() != nullptr) {
        ImageList_Draw(m_pBar->GetImageList(), m_nDefaultImage, hDC, rc.left + 2, rc.top + 2, ILD_TRANSPARENT);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CButtonAppearanceDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A user tool's default image is its icon, image 0 of its own.
    const int nImage = m_bUserImage ? m_nImage : m_pUserTool != nullptr ? 0 : m_nDefaultImage;
    // Only a shown image has to be chosen; in text-only mode a missing one does not matter. The
    // dialog stays open after the message.
    if (m_bShowImage && nImage < 0) {
        AfxMessageBox(IDS_CUST_SELECT_IMAGE, MB_OK);
        return;
    }
    if (m_bShowText && m_strText.IsEmpty()) {
        AfxMessageBox(IDS_CUST_ENTER_TEXT, MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_CUST_BA_TEXT));
        return;
    }
    CString strText = m_strText;
    if (!m_strAccelerator.IsEmpty())
        strText += "\t" + m_strAccelerator;
    // A user image number of -1 tells the bar to use the command's own image. A button that needs
    // its text gets it here even if the mode left it out.
    if (m_pBar != nullptr)
        m_pBar->SetButtonAppearance(m_nIndex, m_bShowImage, m_bShowText || m_bTextRequired, strText,
                                    m_bUserImage ? m_nImage : -1);
    EndDialog(IDOK);
}

BOOL CButtonAppearanceDlg::RunForButton(CKitToolBar* pBar, int nIndex)
{
    // The items of a menu being customised are buttons of a menu bar.
    const BOOL bMenu =
        dynamic_cast<CKitMenuBar*>(pBar) != nullptr || dynamic_cast<CKitPopupMenuBar*>(pBar) != nullptr;
    CButtonAppearanceDlg dlg(pBar, nIndex, CKitUserImages::GetUserImages(), AfxGetMainWnd(), 0, bMenu);
    return dlg.DoModal() == IDOK;
}
