// CParallelDeflate: one zlib stream deflated on several threads. The input
// is cut into pieces of a size fixed by the caller; each piece is deflated
// on its own, with the 32 KB of input before it as its dictionary, ended on
// a byte boundary by an empty stored block (the last one finished), and the
// pieces' outputs follow one another behind one zlib header, closed by the
// Adler-32 of the whole. At the default level and strategy our own encoder
// (CDeflateEncoder) deflates the pieces, at any other zlib's deflate. The
// pieces do not depend on the number of threads, so neither do the bytes:
// one thread, or none to be had, gives the same stream.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

class CParallelDeflate {
public:
    // Takes the stream's bytes in order; false stops the stream.
    typedef std::function<bool(const BYTE* p, size_t n)> FOutput;

    CParallelDeflate();
    // Ends the threads; a stream not finished is dropped.
    ~CParallelDeflate();
    CParallelDeflate(const CParallelDeflate&) = delete;
    CParallelDeflate& operator=(const CParallelDeflate&) = delete;

    // Starts a stream of pieces of nPieceBytes input bytes (at least one)
    // at the level and strategy given, on nWorkers threads (1 for the
    // caller's own); the header goes to output at once. A thread that does
    // not start, or memory that is not there, leaves fewer threads, down to
    // the caller's. False when even that cannot be had, or output refused.
    bool Begin(size_t nPieceBytes, int level, int strategy, int nWorkers, const FOutput& output);
    // Room for the next n bytes of input, at most the piece size: the piece
    // being filled is handed over first when they do not fit in it, so that
    // n bytes asked for together stay in one piece. Null after a failure.
    BYTE* Reserve(size_t n);
    // Deflates what is left, hands every piece's output on in order and
    // ends the stream; false when anything failed.
    bool Finish();
    // The threads working, 0 when the caller's thread deflates.
    int GetThreadCount() const;

    // The threads a stream may use: the processors the process may run on,
    // at least one and at most four.
    static int WorkersAvailable();

private:
    struct SState;
    std::unique_ptr<SState> m;
};
