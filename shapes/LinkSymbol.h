// CLinkSymbol: a symbol that the user can follow by double-clicking it. This
// form opens nothing; CHyperlinkSymbol opens another diagram.
#pragma once

#include "shapes/SymbolComponent.h"

class CLinkSymbol : public CSymbolComponent {
    DECLARE_SERIAL(CLinkSymbol)
    DECLARE_COMPONENT_DESCRIPTORS(CLinkSymbol)
public:
    CLinkSymbol();
    CLinkSymbol(const CLinkSymbol& other);
    ~CLinkSymbol() override;

    void Serialize(CArchive& ar) override;
    CComponent* Clone() const override;
    // Answers OpenLink.
    BOOL FollowLink() override;

    // ---- Added by the link symbol ----
    // Opens the target: 1 when it did, 0 when there was nothing to open.
    virtual BOOL OpenLink();
};
