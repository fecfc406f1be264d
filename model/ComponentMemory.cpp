#include "model/ComponentMemory.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

// Slot sizes are multiples of the heap's own alignment.
const size_t kGranule = 16;
// Every component class fits; a larger object comes from the heap.
const size_t kMaxSlotSize = 1024;
const size_t kSizeCount = kMaxSlotSize / kGranule;
// Large enough that growing the heap by one block costs little per slot.
const size_t kBlockBytes = 128 * 1024;

struct SFreeSlot {
    SFreeSlot* pNext;
};

// One heap block carved into slots of one size. Slots never handed out lie
// after the used ones; freed ones are linked.
struct SBlock {
    char* pBase;
    size_t nSlotSize;
    size_t nSlots;
    size_t nFresh = 0; // slots handed out at least once
    size_t nLive = 0;
    SFreeSlot* pFree = nullptr;
    // The blocks of one size that have room, in a list.
    SBlock* pPrevRoom = nullptr;
    SBlock* pNextRoom = nullptr;
    bool bHasRoomListed = false;

    bool HasRoom() const { return pFree || nFresh < nSlots; }
};

class CComponentHeap {
public:
    void* Allocate(size_t nSize)
    {
        const size_t nIndex = (nSize + kGranule - 1) / kGranule - 1;
        std::lock_guard<std::mutex> lock(m_lock);
        SBlock* pBlock = m_rooms[nIndex];
        if (!pBlock)
            pBlock = AddBlock(nIndex);
        void* p;
        if (pBlock->pFree) {
            p = pBlock->pFree;
            pBlock->pFree = pBlock->pFree->pNext;
        } else {
            p = pBlock->pBase + pBlock->nFresh * pBlock->nSlotSize;
            ++pBlock->nFresh;
        }
        ++pBlock->nLive;
        if (!pBlock->HasRoom())
            Unlist(nIndex, pBlock);
        return p;
    }

    // False when p lies in none of the blocks.
    bool Free(void* p)
    {
        char* pByte = static_cast<char*>(p);
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_blocks.upper_bound(pByte);
        if (it == m_blocks.begin())
            return false;
        --it;
        SBlock* pBlock = it->second;
        if (pByte >= pBlock->pBase + kBlockBytes)
            return false;
        SFreeSlot* pSlot = static_cast<SFreeSlot*>(p);
        pSlot->pNext = pBlock->pFree;
        pBlock->pFree = pSlot;
        --pBlock->nLive;
        const size_t nIndex = pBlock->nSlotSize / kGranule - 1;
        if (!pBlock->bHasRoomListed)
            List(nIndex, pBlock);
        // An empty block goes back unless it is the only one of its size
        // with room: freeing and making one object at a time then stays
        // within that block.
        if (pBlock->nLive == 0 && (pBlock->pPrevRoom || pBlock->pNextRoom)) {
            Unlist(nIndex, pBlock);
            m_blocks.erase(it);
            m_nBlockBytes -= kBlockBytes;
            ::operator delete(pBlock->pBase);
            delete pBlock;
        }
        return true;
    }

    size_t GetBlockBytes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nBlockBytes;
    }

private:
    SBlock* AddBlock(size_t nIndex)
    {
        std::unique_ptr<SBlock> block(new SBlock);
        block->nSlotSize = (nIndex + 1) * kGranule;
        block->nSlots = kBlockBytes / block->nSlotSize;
        block->pBase = static_cast<char*>(::operator new(kBlockBytes));
        try {
            m_blocks.emplace(block->pBase, block.get());
        } catch (...) {
            ::operator delete(block->pBase);
            throw;
        }
        m_nBlockBytes += kBlockBytes;
        List(nIndex, block.get());
        return block.release();
    }

    void List(size_t nIndex, SBlock* pBlock)
    {
        pBlock->pPrevRoom = nullptr;
        pBlock->pNextRoom = m_rooms[nIndex];
        if (m_rooms[nIndex])
            m_rooms[nIndex]->pPrevRoom = pBlock;
        m_rooms[nIndex] = pBlock;
        pBlock->bHasRoomListed = true;
    }

    void Unlist(size_t nIndex, SBlock* pBlock)
    {
        if (pBlock->pPrevRoom)
            pBlock->pPrevRoom->pNextRoom = pBlock->pNextRoom;
        else
            m_rooms[nIndex] = pBlock->pNextRoom;
        if (pBlock->pNextRoom)
            pBlock->pNextRoom->pPrevRoom = pBlock->pPrevRoom;
        pBlock->pPrevRoom = pBlock->pNextRoom = nullptr;
        pBlock->bHasRoomListed = false;
    }

    std::mutex m_lock;
    SBlock* m_rooms[kSizeCount] = {};
    std::map<const char*, SBlock*> m_blocks; // by first byte
    size_t m_nBlockBytes = 0;
};

// Made on first use and never destroyed: components that outlive the other
// statics (a class's prototype, a test's fixture) are still freed into it.
CComponentHeap& Heap()
{
    static CComponentHeap* pHeap = new CComponentHeap;
    return *pHeap;
}

} // namespace

void* AllocateComponentMemory(size_t nSize)
{
    if (nSize == 0)
        nSize = 1;
    if (nSize > kMaxSlotSize)
        return ::operator new(nSize);
    return Heap().Allocate(nSize);
}

void FreeComponentMemory(void* p) noexcept
{
    if (p && !Heap().Free(p))
        ::operator delete(p);
}

size_t GetComponentMemoryBlockBytes() { return Heap().GetBlockBytes(); }
