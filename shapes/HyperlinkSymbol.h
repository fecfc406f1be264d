// CHyperlinkSymbol: a link symbol that opens another diagram by its path and
// title. Following it brings the window of that diagram forward when it is
// open under the title, and otherwise opens the file through the document
// template that the host gives the symbol. The template is neither owned nor
// stored: a symbol read from a file follows nothing until it gets one.
#pragma once

#include "shapes/LinkSymbol.h"

class CDocTemplate;
class CDocument;

class CHyperlinkSymbol : public CLinkSymbol {
    DECLARE_SERIAL(CHyperlinkSymbol)
    DECLARE_COMPONENT_DESCRIPTORS(CHyperlinkSymbol)
public:
    explicit CHyperlinkSymbol(CDocTemplate* pTemplate = nullptr);
    // The symbol part copied; no template, path or title.
    CHyperlinkSymbol(const CHyperlinkSymbol& other);
    ~CHyperlinkSymbol() override;

    // Schema word, path, title, then the link symbol.
    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    // The open document's first view comes forward, or the file is opened.
    BOOL OpenLink() override;

    // ---- Added by the hyperlink symbol ----
    virtual CDocTemplate* GetDocTemplate();
    virtual void SetDocTemplate(CDocTemplate* pTemplate);
    // An open document under the current title moves to the new path and
    // lends its new title; otherwise the title becomes the path's file title.
    virtual void SetPath(LPCSTR lpszPath);
    // The open document of that title (if any) takes it again, so that its
    // windows show it afresh.
    virtual void SetTitle(LPCSTR lpszTitle);
    // The first open document of the template whose title is the stored one,
    // byte for byte; null without template or title.
    virtual CDocument* FindOpenDocument();

    const CString& GetPath() const { return m_strPath; }
    const CString& GetTitle() const { return m_strTitle; }

private:
    CDocTemplate* m_pDocTemplate = nullptr;
    CString m_strPath;
    CString m_strTitle;
};
