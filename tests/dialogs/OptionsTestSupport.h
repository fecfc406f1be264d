// The Options sheet's test bench: an options store in memory that counts
// its writes, and a script of modal windows: each window that opens (the
// sheet, then the dialogs its pages open) is handed to the next step.
#pragma once

#include <deque>
#include <functional>

#include "FormatSheetTestSupport.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/OptionsStore.h"

class COptTestStore : public IOptionsStore {
public:
    COptTestStore() : m_pPrevious(SetOptionsStore(this)) {}
    ~COptTestStore() { SetOptionsStore(m_pPrevious); }
    COptTestStore(const COptTestStore&) = delete;
    COptTestStore& operator=(const COptTestStore&) = delete;

    void Read(COptionValues& out) const override { out = values; }
    void Write(const COptionValues& in) override
    {
        values = in;
        ++nWrites;
    }

    COptionValues values;
    int nWrites = 0;

private:
    IOptionsStore* m_pPrevious;
};

class COptModalScript {
public:
    using Step = std::function<void(CWnd*)>;

    COptModalScript()
        : m_hook([this](CWnd* pModal) {
              ++nOpened;
              if (m_steps.empty()) {
                  ADD_FAILURE() << "a modal window nobody expected";
                  ::SendMessageA(pModal->m_hWnd, WM_COMMAND, IDCANCEL, 0);
                  return;
              }
              Step step = std::move(m_steps.front());
              m_steps.pop_front();
              step(pModal);
          })
    {
    }
    void Then(Step step) { m_steps.push_back(std::move(step)); }
    bool Done() const { return m_steps.empty(); }

    int nOpened = 0;

private:
    std::deque<Step> m_steps;
    CModalHookScope m_hook;
};

// Presses a dialog's button as a click does.
inline void OptPress(CWnd* pDialog, int nId)
{
    ::SendMessageA(pDialog->m_hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(pDialog->m_hWnd, nId)));
    FmtPump();
}

inline CString OptText(CWnd* pWnd, int nId)
{
    char szText[512] = "";
    ::GetDlgItemTextA(pWnd->m_hWnd, nId, szText, sizeof szText);
    return CString(szText);
}

// Leaves the field as a tab away from it does.
inline void OptLeave(CWnd* pPage, int nId)
{
    ::SendMessageA(pPage->m_hWnd, WM_COMMAND, MAKEWPARAM(nId, EN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(::GetDlgItem(pPage->m_hWnd, nId)));
}
