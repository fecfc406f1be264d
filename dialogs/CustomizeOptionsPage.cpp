/*
 * Shows the toolbar options as check boxes and applies each click at once, without waiting for the
 * sheet to close. The constructor reads the current state from CKitToolBar and the look getter;
 * each click handler reads the boxes back into the members and passes its own value on. The look
 * handlers are shared by all pages of this class, so SetLookHandlers has to run before a page is
 * constructed for the XP box to show the current look.
 */
#include "dialogs/CustomizeOptionsPage.h"

#include "dialogs/CustomizeSheet.h"
#include "framework/DataExchange.h"
#include "resources/res_dialogs_customize.h"
#include "toolbarkit/KitToolBar.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

BEGIN_MESSAGE_MAP(CCustomizeOptionsPage, CPrefsPropertyPage)
ON_BN_CLICKED(IDC_CUST_OPT_TIPS, &CCustomizeOptionsPage::OnTooltips)
ON_BN_CLICKED(IDC_CUST_OPT_TIP_KEYS, &CCustomizeOptionsPage::OnShortcutKeys)
ON_BN_CLICKED(IDC_CUST_OPT_LOOKXP, &CCustomizeOptionsPage::OnLookXP)
ON_BN_CLICKED(IDC_CUST_OPT_LARGE, &CCustomizeOptionsPage::OnLargeIcons)
END_MESSAGE_MAP()

namespace {
// Returns a reference so that SetLookHandlers can replace the stored function. It stays empty
// until then, and calling an empty std::function throws, so callers test it first.
std::function<BOOL()>& GetLook()
{
    static std::function<BOOL()> s_get;
    return s_get;
}
std::function<void(BOOL)>& SetLook()
{
    static std::function<void(BOOL)> s_set;
    return s_set;
}
} // namespace

void CCustomizeOptionsPage::SetLookHandlers(std::function<BOOL()> getLook, std::function<void(BOOL)> setLook)
{
    GetLook() = std::move(getLook);
    SetLook() = std::move(setLook);
}

CCustomizeOptionsPage::CCustomizeOptionsPage(BOOL bMenuBar)
    : CPrefsPropertyPage(IDD_CUST_OPTIONS), m_bShowTooltips(CKitToolBar::GetShowToolTips()),
      m_bShowShortcutKeys(CKitToolBar::GetShowShortcutKeys()), m_bLargeIcons(CKitToolBar::IsLargeIcons()), m_bLookXP(GetLook() ? GetLook()() : FALSE),
      m_bMenuBar(bMenuBar)
{
}

void CCustomizeOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    CPrefsPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CUST_OPT_TIPS, m_bShowTooltips);
    DDX_Check(pDX, IDC_CUST_OPT_TIP_KEYS, m_bShowShortcutKeys);
    DDX_Check(pDX, IDC_CUST_OPT_LARGE, m_bLargeIcons);
    DDX_Check(pDX, IDC_CUST_OPT_LOOKXP, m_bLookXP);
}

BOOL CCustomizeOptionsPage::OnInitDialog()
{
    CPrefsPropertyPage::OnInitDialog();
    // The shortcut keys are part of the tips, so their box is usable only while tips are on;
    // OnTooltips keeps this up to date.
    GetDlgItem(IDC_CUST_OPT_TIP_KEYS)->EnableWindow(m_bShowTooltips);
    // The program never switches personalised menus on: their group goes,
    // and the controls below it move up into its place.
    for (int nID : {IDC_CUST_OPT_PERSONAL_LABEL, IDC_CUST_OPT_PERSONAL_LINE, IDC_CUST_OPT_RECENT_FIRST,
                    IDC_CUST_OPT_FULL_MENUS, IDC_CUST_OPT_RESET_USAGE}) {
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
        GetDlgItem(nID)->EnableWindow(FALSE);
    }
    // Hidden windows keep their rectangles, so the group can still be measured after it was
    // hidden.
    MoveUpBelow(IDC_CUST_OPT_PERSONAL_LABEL, IDC_CUST_OPT_RESET_USAGE);
    auto* pSheet = dynamic_cast<CCustomizeSheet*>(GetSheet());
    if (pSheet == nullptr || !(pSheet->GetOptions() & CCustomizeSheet::OptionLookXP) || !SetLook())
        GetDlgItem(IDC_CUST_OPT_LOOKXP)->ShowWindow(SW_HIDE);
    (void)m_bMenuBar;
    return TRUE;
}

void CCustomizeOptionsPage::MoveUpBelow(int nFirstID, int nLastID)
{
    // SetWindowPos places a child in its parent's client coordinates, so the screen rectangles are
    // converted first.
    const auto clientRect = [this](HWND hWnd) {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        ScreenToClient(&rc);
        return rc;
    };
    const CRect rcFirst = clientRect(GetDlgItem(nFirstID)->m_hWnd);
    const CRect rcLast = clientRect(GetDlgItem(nLastID)->m_hWnd);
    std::vector<std::pair<HWND, CRect>> below;
    int nTop = INT_MAX;
    // Collects before moving, because the distance depends on the highest control found.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        const CRect rc = clientRect(h);
        if (rc.top >= rcLast.bottom) {
            below.emplace_back(h, rc);
            nTop = std::min<int>(nTop, rc.top);
        }
    }
    if (below.empty() || nTop <= rcFirst.top)
        return;
    // If the group spans 40 to 120 and the controls below start at 130 and 150, nUp is 90 and they
    // land at 40 and 60, keeping their spacing.
    const int nUp = nTop - rcFirst.top;
    for (const auto& control : below)
        ::SetWindowPos(control.first, nullptr, control.second.left, control.second.top - nUp, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CCustomizeOptionsPage::OnTooltips()
{
    // Reads every box on the page, not just the clicked one.
    UpdateData(TRUE);
    CKitToolBar::SetShowToolTips(m_bShowTooltips);
    GetDlgItem(IDC_CUST_OPT_TIP_KEYS)->EnableWindow(m_bShowTooltips);
}

void CCustomizeOptionsPage::OnShortcutKeys()
{
    UpdateData(TRUE);
    CKitToolBar::SetShowShortcutKeys(m_bShowShortcutKeys);
}

void CCustomizeOptionsPage::OnLookXP()
{
    UpdateData(TRUE);
    // Without a setter the click changes the member and nothing else.
    if (SetLook())
        SetLook()(m_bLookXP);
}

void CCustomizeOptionsPage::OnLargeIcons()
{
    UpdateData(TRUE);
    CKitToolBar::SetLargeIcons(m_bLargeIcons);
}
