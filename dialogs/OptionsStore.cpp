#include "dialogs/OptionsStore.h"

namespace {

class CMemoryOptionsStore : public IOptionsStore {
public:
    void Read(COptionValues& values) const override { values = m_values; }
    void Write(const COptionValues& values) override { m_values = values; }

private:
    COptionValues m_values;
};

CMemoryOptionsStore g_memoryOptions;
IOptionsStore* g_pOptionsStore = nullptr;

} // namespace

IOptionsStore* SetOptionsStore(IOptionsStore* pStore)
{
    IOptionsStore* pPrevious = g_pOptionsStore;
    g_pOptionsStore = pStore;
    return pPrevious;
}

IOptionsStore* GetOptionsStore() { return g_pOptionsStore ? g_pOptionsStore : &g_memoryOptions; }
