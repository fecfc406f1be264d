// The pages of the new-diagram chooser: Blank, the recent files, the list
// of template categories and one page per category with its templates,
// their preview picture and description.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "dialogs/PrefsPropertyPage.h"
#include "framework/Rect.h"
#include "images/Dib.h"
#include "toolbars/FlatListCtrl.h"

class CNewDiagramSheet;

// An image list the page owns.
class CChooserImageList {
public:
    CChooserImageList() = default;
    ~CChooserImageList() { Reset(nullptr); }
    CChooserImageList(const CChooserImageList&) = delete;
    CChooserImageList& operator=(const CChooserImageList&) = delete;
    void Reset(HIMAGELIST h)
    {
        if (m_h)
            ImageList_Destroy(m_h);
        m_h = h;
    }
    HIMAGELIST Get() const { return m_h; }

private:
    HIMAGELIST m_h = nullptr;
};

class CBlankPage : public CPrefsPropertyPage {
public:
    explicit CBlankPage(CNewDiagramSheet* pSheet);

protected:
    CNewDiagramSheet* m_pChooser;
};

class CRecentFilesPage : public CPrefsPropertyPage {
public:
    explicit CRecentFilesPage(CNewDiagramSheet* pSheet);
    BOOL OnInitDialog() override;
    // The full path of the selected entry, or empty.
    CString GetSelectedPath() const;
    CFlatListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    void OnDoubleClick(NMHDR* pHeader, LRESULT* pResult);

    CFlatListCtrl m_list;
    CChooserImageList m_images;
    std::vector<CString> m_paths;
    CNewDiagramSheet* m_pChooser;

    DECLARE_MESSAGE_MAP()
};

class CTemplatesPage : public CPrefsPropertyPage {
public:
    explicit CTemplatesPage(CNewDiagramSheet* pSheet);
    BOOL OnInitDialog() override;
    void AddCategory(LPCSTR lpszName) { m_categories.push_back(CString(lpszName)); }
    CString GetSelectedCategory() const;
    CFlatListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDoubleClick(NMHDR* pHeader, LRESULT* pResult);

    CFlatListCtrl m_list;
    CChooserImageList m_images;
    std::vector<CString> m_categories;
    CNewDiagramSheet* m_pChooser;

    DECLARE_MESSAGE_MAP()
};

class CTemplateFolderPage : public CPrefsPropertyPage {
public:
    CTemplateFolderPage(LPCSTR lpszCategory, CNewDiagramSheet* pSheet);
    BOOL OnInitDialog() override;
    void AddTemplate(LPCSTR lpszFileName, LPCSTR lpszFolder);
    const CString& GetCategory() const { return m_strCategory; }
    int GetTemplateCount() const { return static_cast<int>(m_names.size()); }
    // "folder\file" of the selected template, or empty.
    CString GetSelectedTemplatePath() const;
    // Loads the picture (.bmp, else .jpg) and the description (.txt) of the
    // template N of folder F.
    void LoadPreview(LPCSTR lpszFolder, LPCSTR lpszName);
    // The picture's rectangle fitted into a box, centred.
    CRect FitPicture(int cxBox, int cyBox) const;
    BOOL HasPicture() const { return m_bPicture; }
    BOOL HasDescription() const { return m_bDescription; }
    const CString& GetDescription() const { return m_strDescription; }
    const CString& GetBalloonTitle() const { return m_strBalloonTitle; }
    CFlatListCtrl& GetList() { return m_list; }
    // The template's name without folder and extension.
    static CString NameOf(LPCSTR lpszFileName);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemChanged(NMHDR* pHeader, LRESULT* pResult);
    void OnDoubleClick(NMHDR* pHeader, LRESULT* pResult);
    void OnPaint();
    void DrawPreviewPicture(CDC* pDC);
    void DrawDescription(CDC* pDC);

    CString m_strCategory;
    std::vector<CString> m_names;
    std::vector<CString> m_folders;
    CFlatListCtrl m_list;
    CChooserImageList m_images;
    CRect m_rcPreview;
    CDib m_picture;
    BOOL m_bPicture = FALSE;
    CString m_strDescription;
    BOOL m_bDescription = FALSE;
    CString m_strBalloonTitle = " ";
    CNewDiagramSheet* m_pChooser;

    DECLARE_MESSAGE_MAP()
};
