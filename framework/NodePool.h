// The nodes of lists and maps come from blocks of nBlockSize nodes at a time;
// freed nodes go back to the pool, and the blocks go when the pool is emptied.
#pragma once

#include <cstddef>
#include <new>
#include "framework/MemoryException.h"

namespace afx_detail {

template <class NODE>
class CNodePool {
public:
    explicit CNodePool(int nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CNodePool() { FreeAll(); }
    CNodePool(const CNodePool&) = delete;
    CNodePool& operator=(const CNodePool&) = delete;

    // Raw storage for one node; the caller constructs the node in it.
    void* Take()
    {
        if (m_pFree == nullptr)
            AddBlock();
        FreeSlot* p = m_pFree;
        m_pFree = p->pNext;
        return p;
    }
    // Storage of a node the caller has destroyed.
    void Give(void* p)
    {
        FreeSlot* pSlot = static_cast<FreeSlot*>(p);
        pSlot->pNext = m_pFree;
        m_pFree = pSlot;
    }
    // Frees every block; the nodes must have been destroyed.
    void FreeAll()
    {
        while (m_pBlocks != nullptr) {
            Block* pNext = m_pBlocks->pNext;
            ::operator delete(m_pBlocks);
            m_pBlocks = pNext;
        }
        m_pFree = nullptr;
    }

private:
    union FreeSlot {
        FreeSlot* pNext;
        alignas(NODE) unsigned char storage[sizeof(NODE)];
    };
    struct Block {
        Block* pNext;
    };
    static constexpr size_t kHeader = (sizeof(Block) + alignof(FreeSlot) - 1) / alignof(FreeSlot) * alignof(FreeSlot);

    void AddBlock()
    {
        void* p = ::operator new(kHeader + sizeof(FreeSlot) * static_cast<size_t>(m_nBlockSize), std::nothrow);
        if (p == nullptr)
            AfxThrowMemoryException();
        Block* pBlock = static_cast<Block*>(p);
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        FreeSlot* pSlots = reinterpret_cast<FreeSlot*>(static_cast<unsigned char*>(p) + kHeader);
        for (int i = m_nBlockSize - 1; i >= 0; --i) {
            pSlots[i].pNext = m_pFree;
            m_pFree = &pSlots[i];
        }
    }

    int m_nBlockSize;
    Block* m_pBlocks = nullptr;
    FreeSlot* m_pFree = nullptr;
};

} // namespace afx_detail
