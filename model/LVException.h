// The engine's exception base, thrown by pointer and deleted by the catcher.
// Its text comes from the string table entry that GetMessageId names.
#pragma once

#include "framework/Exception.h"

class CLVException : public CException {
public:
    CLVException() = default;
    ~CLVException() override;

    // The text of GetMessageId, cut to the buffer; FALSE when there is none.
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) override;
    virtual UINT GetMessageId() const;
};
