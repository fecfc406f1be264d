#include "images/ParallelDeflate.h"

#include "images/DeflateEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The window of zlib's deflate: what a piece may refer back to.
const size_t kWindowBytes = 32768;
// What a piece's output starts with, grown by doubling.
const size_t kFirstOutputBytes = 65536;
const int kMostWorkers = 4;

enum EPieceState { ePieceFree, ePieceQueued, ePieceDone, ePieceFailed };

// One piece: the input before it (its dictionary) and its own, and its output.
struct SPiece {
    // Not cleared when made: every byte is written before it is read, and
    // clearing megabytes of slots delayed the first row.
    std::unique_ptr<BYTE[]> in;
    size_t nDict = 0, nData = 0;
    std::vector<BYTE> out;
    size_t nOut = 0;
    uLong adler = 1;
    bool bLast = false;
    EPieceState state = ePieceFree;
};

// A raw deflate stream, used again for piece after piece: our own encoder
// at the default level and strategy, zlib's deflate at any other.
class CDeflater {
public:
    CDeflater() { std::memset(&m_z, 0, sizeof m_z); }
    ~CDeflater()
    {
        if (m_bReady)
            deflateEnd(&m_z);
    }
    CDeflater(const CDeflater&) = delete;
    CDeflater& operator=(const CDeflater&) = delete;

    bool Init(int level, int strategy)
    {
        m_bOwn = (level == 6 || level == Z_DEFAULT_COMPRESSION) && strategy == Z_DEFAULT_STRATEGY;
        if (m_bOwn)
            return m_own.Init();
        m_bReady = deflateInit2(&m_z, level, Z_DEFLATED, -15, 8, strategy) == Z_OK;
        return m_bReady;
    }

    // Deflates the piece's input after its dictionary, ended on a byte
    // boundary or, for the last piece, finished; false when the encoder
    // or memory failed.
    bool Deflate(SPiece& piece)
    {
        const BYTE* data = piece.in.get() + piece.nDict;
        if (m_bOwn) {
            uint32_t adler = 1;
            if (!m_own.Deflate(data, piece.nDict, piece.nData, piece.bLast, &piece.out, &adler))
                return false;
            piece.nOut = piece.out.size();
            piece.adler = adler;
            return true;
        }
        if (!DeflateZlib(piece))
            return false;
        piece.adler = adler32(1L, data, static_cast<uInt>(piece.nData));
        return true;
    }

private:
    // The same with zlib: a sync flush ends a piece.
    bool DeflateZlib(SPiece& piece)
    {
        if (!m_bReady || deflateReset(&m_z) != Z_OK)
            return false;
        if (piece.nDict && deflateSetDictionary(&m_z, piece.in.get(), static_cast<uInt>(piece.nDict)) != Z_OK)
            return false;
        m_z.next_in = piece.in.get() + piece.nDict;
        m_z.avail_in = static_cast<uInt>(piece.nData);
        const int flush = piece.bLast ? Z_FINISH : Z_SYNC_FLUSH;
        piece.nOut = 0;
        try {
            if (piece.out.size() < kFirstOutputBytes)
                piece.out.resize(kFirstOutputBytes);
            for (;;) {
                if (piece.nOut == piece.out.size())
                    piece.out.resize(piece.out.size() * 2);
                m_z.next_out = piece.out.data() + piece.nOut;
                m_z.avail_out = static_cast<uInt>(piece.out.size() - piece.nOut);
                const int result = deflate(&m_z, flush);
                piece.nOut = piece.out.size() - m_z.avail_out;
                if (result == Z_STREAM_END)
                    break;
                if (result != Z_OK && result != Z_BUF_ERROR)
                    return false;
                // Room left over: everything is out, the flush included.
                if (m_z.avail_out != 0) {
                    if (piece.bLast)
                        return false;
                    break;
                }
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    CDeflateEncoder m_own;
    bool m_bOwn = false;
    z_stream m_z;
    bool m_bReady = false;
};

} // namespace

struct CParallelDeflate::SState {
    size_t nPieceBytes = 0;
    int level = Z_DEFAULT_COMPRESSION, strategy = Z_DEFAULT_STRATEGY;
    FOutput output;
    // Piece k is held in slot k % slots.size().
    std::vector<SPiece> slots;
    long long nFilling = 0; // the piece being filled
    long long nEmitted = 0; // the first piece whose output has not been handed on
    uLong adler = 1;
    bool bFailed = false, bEnded = false;
    // The caller's own stream, made when first needed.
    std::unique_ptr<CDeflater> own;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<size_t> queue; // slots waiting for a thread
    bool bStop = false;
    std::vector<std::thread> workers;

    ~SState() { StopWorkers(); }

    void StopWorkers()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            bStop = true;
        }
        changed.notify_all();
        for (std::thread& t : workers)
            t.join();
        workers.clear();
    }

    void Work()
    {
        CDeflater z;
        // A thread without its stream fails its pieces, which the caller
        // then deflates itself.
        const bool bReady = z.Init(level, strategy);
        for (;;) {
            size_t slot;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return bStop || !queue.empty(); });
                if (bStop)
                    return;
                slot = queue.front();
                queue.pop_front();
            }
            const bool bDone = bReady && z.Deflate(slots[slot]);
            {
                std::lock_guard<std::mutex> lock(mutex);
                slots[slot].state = bDone ? ePieceDone : ePieceFailed;
            }
            changed.notify_all();
        }
    }

    bool DeflateHere(SPiece& piece)
    {
        if (!own) {
            own.reset(new (std::nothrow) CDeflater);
            if (!own || !own->Init(level, strategy)) {
                own.reset();
                return false;
            }
        }
        return own->Deflate(piece);
    }

    SPiece& Filling() { return slots[static_cast<size_t>(nFilling % static_cast<long long>(slots.size()))]; }

    void Submit(bool bLast)
    {
        SPiece& piece = Filling();
        piece.bLast = bLast;
        if (workers.empty()) {
            piece.state = DeflateHere(piece) ? ePieceDone : ePieceFailed;
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            piece.state = ePieceQueued;
            queue.push_back(static_cast<size_t>(nFilling % static_cast<long long>(slots.size())));
        }
        changed.notify_one();
    }

    // Hands on the output of every piece up to nLast, in order, waiting
    // for each; a piece a thread failed is deflated here.
    bool EmitThrough(long long nLast)
    {
        for (; nEmitted <= nLast; ++nEmitted) {
            SPiece& piece = slots[static_cast<size_t>(nEmitted % static_cast<long long>(slots.size()))];
            if (!workers.empty()) {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return piece.state != ePieceQueued; });
            }
            if (piece.state == ePieceFailed && !DeflateHere(piece))
                return false;
            piece.state = ePieceFree;
            adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.nData));
            if (!output(piece.out.data(), piece.nOut))
                return false;
        }
        return true;
    }

    // Hands over the piece being filled and starts the next, its
    // dictionary the last input before it.
    bool Next()
    {
        SPiece& done = Filling();
        Submit(false);
        ++nFilling;
        if (!EmitThrough(nFilling - static_cast<long long>(slots.size())))
            return false;
        SPiece& next = Filling();
        const size_t total = done.nDict + done.nData;
        const size_t keep = std::min(kWindowBytes, total);
        // With one slot the piece done is the next one, emitted above.
        std::memmove(next.in.get(), done.in.get() + total - keep, keep);
        next.nDict = keep;
        next.nData = 0;
        return true;
    }
};

CParallelDeflate::CParallelDeflate() = default;

CParallelDeflate::~CParallelDeflate() = default;

bool CParallelDeflate::Begin(size_t nPieceBytes, int level, int strategy, int nWorkers, const FOutput& output)
{
    if (m || nPieceBytes == 0 || nPieceBytes > (1u << 30) || !output)
        return false;
    m.reset(new (std::nothrow) SState);
    if (!m)
        return false;
    m->nPieceBytes = nPieceBytes;
    m->level = level;
    m->strategy = strategy;
    m->bFailed = true;
    try {
        m->output = output;
    } catch (const std::bad_alloc&) {
        return false;
    }
    nWorkers = std::max(1, std::min(nWorkers, kMostWorkers));
    // A slot for each thread's piece, one being filled and one done
    // waiting to be handed on; with less memory, one slot and no thread.
    size_t nSlots = nWorkers > 1 ? static_cast<size_t>(nWorkers) + 2 : 1;
    for (;;) {
        try {
            m->slots.resize(nSlots);
            for (SPiece& piece : m->slots)
                piece.in.reset(new BYTE[kWindowBytes + nPieceBytes]);
            break;
        } catch (const std::bad_alloc&) {
            m->slots.clear();
            if (nSlots == 1)
                return false;
            nSlots = 1;
            nWorkers = 1;
        }
    }
    if (nWorkers > 1) {
        try {
            m->workers.reserve(static_cast<size_t>(nWorkers));
            for (int i = 0; i < nWorkers; ++i)
                m->workers.emplace_back([state = m.get()] { state->Work(); });
        } catch (const std::system_error&) {
            // The threads that started do the work; none, the caller.
        } catch (const std::bad_alloc&) {
        }
    }
    // The zlib header: deflate, a 32 KB window, and the level's flag as
    // zlib writes it.
    const int levelFlag = level == Z_DEFAULT_COMPRESSION            ? 2
                          : level < 2 || strategy >= Z_HUFFMAN_ONLY ? 0
                          : level < 6                               ? 1
                          : level == 6                              ? 2
                                                                    : 3;
    unsigned header = (0x78u << 8) | static_cast<unsigned>(levelFlag << 6);
    header += 31 - header % 31;
    const BYTE bytes[2] = {static_cast<BYTE>(header >> 8), static_cast<BYTE>(header)};
    m->bFailed = !m->output(bytes, 2);
    return !m->bFailed;
}

BYTE* CParallelDeflate::Reserve(size_t n)
{
    if (!m || m->bFailed || m->bEnded || n > m->nPieceBytes)
        return nullptr;
    if (m->Filling().nData + n > m->nPieceBytes && !m->Next()) {
        m->bFailed = true;
        return nullptr;
    }
    SPiece& piece = m->Filling();
    BYTE* p = piece.in.get() + piece.nDict + piece.nData;
    piece.nData += n;
    return p;
}

bool CParallelDeflate::Finish()
{
    if (!m || m->bFailed || m->bEnded)
        return false;
    m->bEnded = true;
    m->Submit(true);
    if (!m->EmitThrough(m->nFilling)) {
        m->bFailed = true;
        return false;
    }
    const uLong a = m->adler;
    const BYTE trailer[4] = {static_cast<BYTE>(a >> 24), static_cast<BYTE>(a >> 16), static_cast<BYTE>(a >> 8),
                             static_cast<BYTE>(a)};
    m->bFailed = !m->output(trailer, 4);
    m->StopWorkers();
    return !m->bFailed;
}

int CParallelDeflate::GetThreadCount() const { return m ? static_cast<int>(m->workers.size()) : 0; }

int CParallelDeflate::WorkersAvailable()
{
    DWORD_PTR process = 0, system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system))
        return 1;
    int n = 0;
    for (; process; process &= process - 1)
        ++n;
    return std::max(1, std::min(n, kMostWorkers));
}
