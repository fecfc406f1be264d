// CFormatPage: what the pages of the Format sheet share: a flag for each value
// the user changed (changes made while a page loads its record do not count),
// the start of saving a page into its record, and the check of a page's values
// when the focus leaves it.
#pragma once

#include "dialogs/PrefsPropertyPage.h"

class CFormatPage : public CPrefsPropertyPage {
public:
    using CPrefsPropertyPage::CPrefsPropertyPage;

protected:
    // Sets the flag and enables Apply, unless the page is loading its record.
    void MarkFlag(int& nFlag);
    template <size_t N>
    static BOOL AnySet(const int (&flags)[N])
    {
        for (int flag : flags)
            if (flag)
                return TRUE;
        return FALSE;
    }
    // The record is enabled exactly when something changed; then, if the page
    // has its window, reads the controls and returns TRUE: the caller copies
    // the values into the record.
    BOOL BeginSave(BOOL bAnyChanged, BOOL& bEnabled);
    // A focus that leaves the page checks the page's values (pages that want
    // it route WM_KILLFOCUS here).
    void OnKillFocus(CWnd* pNewWnd);

    BOOL m_bLoading = FALSE;
};
