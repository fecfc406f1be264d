// COleLinksDialog: the linked objects of a document, each with its source,
// its type and how it is updated; the user updates a link now, opens its
// source, points it at another source or breaks it. The dialog works through
// the link container interface the system's Links dialog asks of a
// container; the system's dialog runs when it is there and no test drives
// the program's modal windows, otherwise a small dialog of the framework's
// own does the same through the same interface.
#pragma once

#include <windows.h>
#include <oledlg.h>

#include <vector>

#include "framework/Dialog.h"

class COleClientItem;
class COleDocument;
class CView;

class COleLinksDialog : public CDialog {
    DECLARE_DYNAMIC(COleLinksDialog)
public:
    COleLinksDialog(COleDocument* pDoc, CView* pView, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    ~COleLinksDialog() override;
    COleLinksDialog(const COleLinksDialog&) = delete;
    COleLinksDialog& operator=(const COleLinksDialog&) = delete;

    // IDOK when the dialog closed (the changes are made as the user asks).
    INT_PTR DoModal() override;
    // The container the dialog works through (no reference added). Its link
    // keys count from 1 in the order of the document's items.
    IOleUILinkContainerA* GetLinkContainer() const;

    OLEUIEDITLINKSA m_el{};

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnSelChange();
    void OnAutomatic();
    void OnManual();
    void OnUpdateNow();
    void OnOpenSource();
    void OnChangeSource();
    void OnBreakLink();
    DECLARE_MESSAGE_MAP()

private:
    class CLinkContainer;
    CLinkContainer* m_pContainer;

    // Lists every link of the container again, the given link selected.
    void FillList(DWORD dwSelect);
    // The key of the selected row, 0 for none.
    DWORD SelectedLink() const;
    void UpdateControls();
};
