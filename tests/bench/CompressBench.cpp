// Packing and unpacking a diagram's payload through the block compressor,
// against zlib's deflate (level 6) and inflate on the same bytes in the same
// run. The payload is the archive of the scale drawing (ScaleDrawing.h): N
// boxes, each a symbol holding a rectangle and two ports, joined in pairs by
// N / 2 links. Prints the best of several rounds of each.
//
//   wine compress_bench.exe [N]     N = 10,000 by default
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <zlib.h>

#include "ScaleDrawing.h"
#include "document/CompressedFile.h"
#include "document/LzssCodec.h"
#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "framework/MessageBox.h"

#include "BenchClock.h"

namespace {

const int kRounds = 7;

using Bytes = std::vector<BYTE>;

Bytes StorePayload(int nBoxes)
{
    CComponent* pRoot = BuildScaleDrawing(SScaleLayout(nBoxes));
    CMemFile file(1 << 20);
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pRoot);
        ar.Close();
    }
    pRoot->Release();
    Bytes bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

double Best(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        const double t0 = BenchNow();
        run();
        best = std::min(best, BenchNow() - t0);
    }
    return best;
}

// The way the document stores its payload: one write through the compressor
// into a memory file growing by nGrowBytes (1024 in the document).
Bytes Pack(const Bytes& raw, UINT nGrowBytes = 1024)
{
    CMemFile packed(nGrowBytes);
    CCompressedFile file(0);
    file.Attach(&packed, CFile::modeWrite);
    file.Write(raw.data(), UINT(raw.size()));
    file.Close();
    file.Detach();
    Bytes out(packed.GetLength());
    packed.SeekToBegin();
    packed.Read(out.data(), UINT(out.size()));
    return out;
}

UINT Unpack(Bytes& packed, Bytes& raw)
{
    CMemFile source(packed.data(), UINT(packed.size()));
    CCompressedFile file(0);
    file.Attach(&source, CFile::modeRead);
    const UINT n = file.Read(raw.data(), UINT(raw.size()));
    file.Close();
    file.Detach();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "[message box] %s\n", lpszText);
        return IDOK;
    });
    const int nBoxes = argc > 1 ? std::atoi(argv[1]) : 10000;
    const Bytes raw = StorePayload(nBoxes);
    const double mb = double(raw.size()) / (1024.0 * 1024.0);

    Bytes packed;
    const double tPack = Best([&] { packed = Pack(raw); });
    // Where the time goes: the memory file's growth, and the coder alone.
    const double tPackBigSteps = Best([&] { Pack(raw, 1 << 20); });
    CLzssCodec codec;
    const double tCoder = Best([&] {
        BYTE out[1024];
        for (size_t at = 0; at < raw.size(); at += 1024)
            codec.Encode(raw.data() + at, int(std::min<size_t>(1024, raw.size() - at)), out, 1024);
    });
    Bytes back(raw.size());
    UINT nBack = 0;
    const double tUnpack = Best([&] { nBack = Unpack(packed, back); });
    const bool ok = nBack == raw.size() && back == raw;

    uLongf nDeflated = compressBound(uLong(raw.size()));
    Bytes deflated(nDeflated);
    const double tDeflate = Best([&] {
        nDeflated = compressBound(uLong(raw.size()));
        compress2(deflated.data(), &nDeflated, raw.data(), uLong(raw.size()), 6);
    });
    Bytes inflated(raw.size());
    uLongf nInflated = 0;
    const double tInflate = Best([&] {
        nInflated = uLongf(raw.size());
        uncompress(inflated.data(), &nInflated, deflated.data(), nDeflated);
    });
    const bool zok = nInflated == raw.size() && inflated == raw;

    std::printf("payload: %d boxes, %d links, %u bytes (%.2f MB)\n", nBoxes, nBoxes / 2, unsigned(raw.size()), mb);
    std::printf("%-8s %10s %7s %10s %10s %10s %10s\n", "coder", "packed", "ratio", "pack s", "pack MB/s", "unpack s",
                "unpack MB/s");
    std::printf("%-8s %10u %7.3f %10.4f %10.1f %10.4f %10.1f %s\n", "blocks", unsigned(packed.size()),
                double(packed.size()) / raw.size(), tPack, mb / tPack, tUnpack, mb / tUnpack, ok ? "" : "MISMATCH");
    std::printf("%-8s %10u %7.3f %10.4f %10.1f %10.4f %10.1f %s\n", "zlib 6", unsigned(nDeflated),
                double(nDeflated) / raw.size(), tDeflate, mb / tDeflate, tInflate, mb / tInflate,
                zok ? "" : "MISMATCH");
    std::printf("pack with 1 MB growth steps: %.4f s; the coder alone: %.4f s\n", tPackBigSteps, tCoder);
    std::printf("pack time / deflate time: %.2f (goal at most 3)\n", tPack / tDeflate);
    std::printf("unpack speed / inflate speed: %.2f (goal at least 1)\n", tInflate / tUnpack);
    return ok && zok ? 0 : 1;
}
