/*
 * Remembers the installed options store and falls back to one in memory, so GetOptionsStore never
 * answers null.
 */
#include "dialogs/OptionsStore.h"

#include "dialogs/DialogServices.h"

namespace {

class CMemoryOptionsStore : public IOptionsStore {
public:
    void Read(COptionValues& values) const override { values = m_values; }
    void Write(const COptionValues& values) override { m_values = values; }

private:
    COptionValues m_values;
};

CMemoryOptionsStore g_memoryOptions;

} // namespace

IOptionsStore* SetOptionsStore(IOptionsStore* pStore)
{
    // Read before it is overwritten, so that the caller can put the earlier store back later.
    IOptionsStore* pPrevious = GetDialogServices().pOptionsStore;
    GetDialogServices().pOptionsStore = pStore;
    return pPrevious;
}

IOptionsStore* GetOptionsStore()
{
    IOptionsStore* pStore = GetDialogServices().pOptionsStore;
    return pStore ? pStore : &g_memoryOptions;
}
