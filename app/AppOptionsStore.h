// The options store of the Options sheet over the program's options record:
// writing takes the values into the record, hands them to the running
// program and keeps them in the registry at once.
#pragma once

#include "dialogs/OptionsStore.h"

class CDiagramApp;

class CAppOptionsStore : public IOptionsStore {
public:
    explicit CAppOptionsStore(CDiagramApp* pApp) : m_pApp(pApp) {}

    void Read(COptionValues& values) const override;
    void Write(const COptionValues& values) override;

private:
    CDiagramApp* m_pApp;
};
