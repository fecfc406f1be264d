#include "model/ComponentMemory.h"

#include "framework/FlatHashMap.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

// Slot sizes are multiples of the heap's own alignment on this 32-bit
// system, 8 bytes: a granule of 16 left 8 of every 232-byte port unused.
const size_t kGranule = 8;
// Every component class fits; a larger object comes from the heap.
const size_t kMaxSlotSize = 1024;
const size_t kSizeCount = kMaxSlotSize / kGranule;
// Large enough that growing the heap by one block costs little per slot.
const size_t kBlockBytes = 128 * 1024;
// The system places every allocation on a multiple of 64 KB, and the blocks
// lie at multiples of kBlockBytes from there: each window of 64 KB so
// placed lies in one block alone, and a freed slot finds its block by its
// window in one look-up, however many blocks the heap has.
const int kWindowShift = 16;
const size_t kWindowBytes = size_t(1) << kWindowShift;
static_assert(kBlockBytes % kWindowBytes == 0, "blocks cover whole windows");

inline uintptr_t WindowOf(const void* p) { return reinterpret_cast<uintptr_t>(p) >> kWindowShift; }

// Blocks made ahead for one size while a prefault scope lives: enough that
// the worker always has one to touch while the next is being filled. They
// are made again only once no more than kRefillAt are left, several at a
// time: each time wakes the worker, a call to the system under Wine that
// cost more than touching a block.
const size_t kAheadBlocks = 4;
const size_t kRefillAt = 1;
// The worker writes one byte per page; pages are no smaller than this.
const size_t kPageBytes = 4096;

// A block committed ahead of need, waiting for the worker or touched by it.
struct SAheadBlock {
    enum EState { queued, touching, touched };
    char* pBase = nullptr;
    EState state = queued;
};

// Touching ahead pays only where the worker runs beside the reader: on a
// single processor it costs the same page faults and a thread besides.
bool CanTouchAhead()
{
    static const bool bCan = [] {
        DWORD_PTR nProcess = 0, nSystem = 0;
        if (!::GetProcessAffinityMask(::GetCurrentProcess(), &nProcess, &nSystem))
            return false;
        return (nProcess & (nProcess - 1)) != 0;
    }();
    return bCan;
}

// The blocks are carved from arenas of kArenaBlocks blocks each, taken from
// the system and given back whole once none of their blocks is in use. Taken
// from Wine's heap one by one, every block freed went back to the system on
// its own, each time at the cost of a flush of the address translations:
// freeing a big drawing cost far more per component than freeing a small
// one. A block freed in an arena that lives on serves the next block, its
// pages already touched.
const size_t kArenaBlocks = 32;
const size_t kArenaBytes = kArenaBlocks * kBlockBytes;
// Empty arenas kept rather than given back (128 MB): a drawing opened after
// another closed finds its memory touched, as it did in the heap, and the
// first touch of fresh memory is what loading costs most. No more than that:
// in a 32-bit process the address space kept here is missing to pictures.
// Empty arenas beyond these go back when the program falls idle (Trim), not
// while the drawing is freed: giving back the memory of a big drawing adds
// a sixth to freeing it, and closing it waits for that no longer.
const size_t kKeptEmptyArenas = 32;
// While a bigger drawing is open, as much empty memory as it holds is kept,
// up to 384 MB: what the user does to a drawing (pastes, undoes, redoes)
// makes as many components again as it frees, and memory once given back
// costs its first touch again, a large part of making a component. Once the
// drawings close, the memory kept falls to the 128 MB above.
const size_t kMostKeptEmptyArenas = 96;

class CBlockArenas {
public:
    // Called with the heap's lock held, as is Delete.
    char* New()
    {
        SArena* pArena = m_pWithRoom;
        if (!pArena) {
            void* p = ::VirtualAlloc(nullptr, kArenaBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (!p)
                throw std::bad_alloc();
            // The blocks' windows rely on the system's placement.
            if (reinterpret_cast<uintptr_t>(p) % kWindowBytes != 0) {
                ::VirtualFree(p, 0, MEM_RELEASE);
                throw std::bad_alloc();
            }
            std::unique_ptr<SArena> arena(new SArena);
            arena->pBase = static_cast<char*>(p);
            try {
                m_arenas.emplace(arena->pBase, arena.get());
            } catch (...) {
                ::VirtualFree(p, 0, MEM_RELEASE);
                throw;
            }
            pArena = arena.release();
            LinkWithRoom(pArena);
        }
        size_t nIndex = 0;
        while (pArena->bUsed[nIndex])
            ++nIndex;
        pArena->bUsed[nIndex] = true;
        if (pArena->nUsed == 0 && m_nEmpty > 0)
            --m_nEmpty;
        if (++pArena->nUsed == kArenaBlocks)
            UnlinkWithRoom(pArena);
        return pArena->pBase + nIndex * kBlockBytes;
    }

    void Delete(char* p) noexcept
    {
        auto it = m_arenas.upper_bound(p);
        if (it == m_arenas.begin())
            return;
        --it;
        SArena* pArena = it->second;
        const size_t nIndex = static_cast<size_t>(p - pArena->pBase) / kBlockBytes;
        if (nIndex >= kArenaBlocks || !pArena->bUsed[nIndex])
            return;
        pArena->bUsed[nIndex] = false;
        if (pArena->nUsed-- == kArenaBlocks)
            LinkWithRoom(pArena);
        if (pArena->nUsed == 0)
            ++m_nEmpty;
    }

    // Gives back the empty arenas beyond those kept; the bytes given back.
    size_t Trim() noexcept
    {
        const size_t nInUse = m_arenas.size() - m_nEmpty;
        const size_t nKept = std::max(kKeptEmptyArenas, std::min(nInUse, kMostKeptEmptyArenas));
        size_t nBytes = 0;
        for (auto it = m_arenas.begin(); it != m_arenas.end() && m_nEmpty > nKept;) {
            SArena* pArena = it->second;
            if (pArena->nUsed > 0) {
                ++it;
                continue;
            }
            UnlinkWithRoom(pArena);
            it = m_arenas.erase(it);
            ::VirtualFree(pArena->pBase, 0, MEM_RELEASE);
            delete pArena;
            --m_nEmpty;
            nBytes += kArenaBytes;
        }
        return nBytes;
    }

private:
    struct SArena {
        char* pBase = nullptr;
        size_t nUsed = 0;
        bool bUsed[kArenaBlocks] = {};
        SArena* pPrev = nullptr;
        SArena* pNext = nullptr;
        bool bLinked = false;
    };

    void LinkWithRoom(SArena* pArena)
    {
        pArena->pPrev = nullptr;
        pArena->pNext = m_pWithRoom;
        if (m_pWithRoom)
            m_pWithRoom->pPrev = pArena;
        m_pWithRoom = pArena;
        pArena->bLinked = true;
    }

    void UnlinkWithRoom(SArena* pArena)
    {
        if (!pArena->bLinked)
            return;
        if (pArena->pPrev)
            pArena->pPrev->pNext = pArena->pNext;
        else
            m_pWithRoom = pArena->pNext;
        if (pArena->pNext)
            pArena->pNext->pPrev = pArena->pPrev;
        pArena->pPrev = pArena->pNext = nullptr;
        pArena->bLinked = false;
    }

    std::map<const char*, SArena*> m_arenas; // by first byte
    SArena* m_pWithRoom = nullptr;
    size_t m_nEmpty = 0; // arenas with no block in use
};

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
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_windows.find(WindowOf(p));
        if (it == m_windows.end())
            return false;
        SBlock* pBlock = it->second;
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
            ForgetWindows(pBlock->pBase);
            m_nBlockBytes -= kBlockBytes;
            m_nGivenBack += kBlockBytes;
            m_arenas.Delete(pBlock->pBase);
            delete pBlock;
        }
        return true;
    }

    // The empty memory beyond what is kept goes back to the system; the
    // blocks that lay there no longer count as touched memory to reuse.
    size_t Trim()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t nBytes = m_arenas.Trim();
        m_nGivenBack -= std::min(m_nGivenBack, nBytes);
        return nBytes;
    }

    size_t GetBlockBytes()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_nBlockBytes;
    }

private:
    // A new block for the size, listed as having room: one made ahead when
    // there is one, and within a prefault scope the next ones made ahead.
    SBlock* AddBlock(size_t nIndex)
    {
        std::unique_ptr<SBlock> block(new SBlock);
        block->nSlotSize = (nIndex + 1) * kGranule;
        block->nSlots = kBlockBytes / block->nSlotSize;
        block->pBase = TakeAhead(nIndex);
        if (!block->pBase)
            block->pBase = m_arenas.New();
        try {
            for (size_t n = 0; n < kBlockBytes; n += kWindowBytes)
                m_windows.insert({WindowOf(block->pBase + n), block.get()});
        } catch (...) {
            ForgetWindows(block->pBase);
            m_arenas.Delete(block->pBase);
            throw;
        }
        m_nBlockBytes += kBlockBytes;
        List(nIndex, block.get());
        // While the heap still has the memory of blocks given back, new ones
        // come from memory already touched, and a worker would only cost.
        if (m_nGivenBack >= kBlockBytes)
            m_nGivenBack -= kBlockBytes;
        else if (m_nScopes > 0 && CanTouchAhead())
            MakeAhead(nIndex);
        return block.release();
    }

    // A block made ahead for the size, or null: the oldest that the worker
    // is not touching, one it has not begun taken from its queue. Only when
    // it is touching every one is it waited for.
    char* TakeAhead(size_t nIndex)
    {
        std::unique_lock<std::mutex> lock(m_aheadLock);
        std::vector<SAheadBlock*>& ahead = m_ahead[nIndex];
        while (!ahead.empty()) {
            auto it = std::find_if(ahead.begin(), ahead.end(),
                                   [](const SAheadBlock* p) { return p->state != SAheadBlock::touching; });
            if (it == ahead.end()) {
                m_changed.wait(lock);
                continue;
            }
            SAheadBlock* pAhead = *it;
            ahead.erase(it);
            if (pAhead->state == SAheadBlock::queued)
                m_queue.erase(std::find(m_queue.begin(), m_queue.end(), pAhead));
            char* pBase = pAhead->pBase;
            delete pAhead;
            ++m_counts.nUsed;
            return pBase;
        }
        return nullptr;
    }

    // Fills the size's blocks made ahead up to kAheadBlocks, once no more
    // than kRefillAt are left, and queues them for the worker, which starts
    // with the first. Without memory or a thread the size simply gets no
    // more blocks ahead.
    void MakeAhead(size_t nIndex)
    {
        std::vector<SAheadBlock*>& ahead = m_ahead[nIndex];
        {
            std::lock_guard<std::mutex> queue(m_aheadLock);
            if (ahead.size() > kRefillAt)
                return;
        }
        try {
            if (!m_worker.joinable())
                m_worker = std::thread([this] { TouchQueued(); });
            std::lock_guard<std::mutex> queue(m_aheadLock);
            ahead.reserve(kAheadBlocks);
            while (ahead.size() < kAheadBlocks) {
                std::unique_ptr<SAheadBlock> pAhead(new SAheadBlock);
                pAhead->pBase = m_arenas.New();
                try {
                    m_queue.push_back(pAhead.get());
                } catch (...) {
                    m_arenas.Delete(pAhead->pBase);
                    throw;
                }
                ahead.push_back(pAhead.release());
            }
        } catch (...) {
        }
        m_changed.notify_all();
    }

    // The worker: touches one page after another of each queued block, with
    // the lock free meanwhile, until the last scope ends. It takes only the
    // lock of the blocks ahead: every allocation takes the heap's, and a
    // worker contending for it made the reader wait on the system at every
    // block.
    void TouchQueued()
    {
        std::unique_lock<std::mutex> lock(m_aheadLock);
        for (;;) {
            m_changed.wait(lock, [this] { return m_bStop || !m_queue.empty(); });
            if (m_bStop)
                return;
            SAheadBlock* pAhead = m_queue.front();
            m_queue.pop_front();
            pAhead->state = SAheadBlock::touching;
            lock.unlock();
            // Locking the block and letting go of it at once has the system
            // bring in all its pages in one call, where a first touch of
            // each page is a fault of its own; the touch then only maps
            // them. Where the lock is refused, the touch does it all.
            if (::VirtualLock(pAhead->pBase, kBlockBytes))
                ::VirtualUnlock(pAhead->pBase, kBlockBytes);
            volatile char* pByte = pAhead->pBase;
            for (size_t i = 0; i < kBlockBytes; i += kPageBytes)
                pByte[i] = 0;
            lock.lock();
            pAhead->state = SAheadBlock::touched;
            ++m_counts.nTouched;
            m_changed.notify_all();
        }
    }

public:
    void BeginScope()
    {
        std::lock_guard<std::mutex> scopes(m_scopeLock);
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_nScopes;
    }

    // The last scope stops the worker and gives back what is still ahead.
    void EndScope()
    {
        std::lock_guard<std::mutex> scopes(m_scopeLock);
        std::thread worker;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (--m_nScopes > 0)
                return;
            worker.swap(m_worker);
            std::lock_guard<std::mutex> queue(m_aheadLock);
            m_bStop = true;
        }
        m_changed.notify_all();
        if (worker.joinable())
            worker.join();
        std::lock_guard<std::mutex> lock(m_lock);
        std::lock_guard<std::mutex> queue(m_aheadLock);
        m_bStop = false;
        m_queue.clear();
        for (std::vector<SAheadBlock*>& ahead : m_ahead) {
            for (SAheadBlock* pAhead : ahead) {
                if (pAhead->state == SAheadBlock::touched)
                    m_nGivenBack += kBlockBytes;
                m_arenas.Delete(pAhead->pBase);
                delete pAhead;
            }
            ahead.clear();
        }
    }

    SComponentPrefaultCounts GetPrefaultCounts()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::lock_guard<std::mutex> queue(m_aheadLock);
        SComponentPrefaultCounts counts = m_counts;
        counts.nGivenBack = m_nGivenBack;
        return counts;
    }

private:
    void ForgetWindows(const char* pBase)
    {
        for (size_t n = 0; n < kBlockBytes; n += kWindowBytes)
            m_windows.erase(WindowOf(pBase + n));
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
    CBlockArenas m_arenas;
    // Held while a scope begins or ends, so that a scope that begins waits
    // for the worker of the last one to finish.
    std::mutex m_scopeLock;
    SBlock* m_rooms[kSizeCount] = {};
    CFlatHashMap<uintptr_t, SBlock*> m_windows; // the blocks by their windows
    size_t m_nBlockBytes = 0;
    // Block bytes given back to the heap and not made into blocks again.
    size_t m_nGivenBack = 0;
    // The prefault scopes, the blocks made ahead by size, those the worker
    // has still to begin (oldest first), and the worker.
    int m_nScopes = 0;
    // The blocks ahead, the queue, the worker's stop and the counts are held
    // by m_aheadLock, taken after m_lock where both are.
    std::vector<SAheadBlock*> m_ahead[kSizeCount];
    std::deque<SAheadBlock*> m_queue;
    std::thread m_worker;
    std::mutex m_aheadLock;
    bool m_bStop = false;
    std::condition_variable m_changed;
    SComponentPrefaultCounts m_counts;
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

size_t TrimComponentMemory() { return Heap().Trim(); }

CComponentMemoryPrefault::CComponentMemoryPrefault() { Heap().BeginScope(); }

CComponentMemoryPrefault::~CComponentMemoryPrefault() { Heap().EndScope(); }

SComponentPrefaultCounts GetComponentPrefaultCounts() { return Heap().GetPrefaultCounts(); }
