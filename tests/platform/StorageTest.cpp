// Structured storage under Wine: a compound file with a large and a small
// stream, which the Linux-side oracle reads with olefile.
#include <windows.h>
#include <objbase.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Byte i is i * 31 + seed modulo 256, so seed 7 gives 7, 38, 69 and so on; a shifted or swapped
// stream does not compare equal.
std::vector<unsigned char> StreamBytes(size_t n, unsigned seed)
{
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>((i * 31 + seed) & 0xFF);
    return v;
}

// Returns void because ASSERT_EQ needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
void WriteStream(IStorage* stg, const wchar_t* name, const std::vector<unsigned char>& data)
{
    IStream* s = nullptr;
    ASSERT_EQ(stg->CreateStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &s), S_OK);
    ULONG written = 0;
    EXPECT_EQ(s->Write(data.data(), static_cast<ULONG>(data.size()), &written), S_OK);
    EXPECT_EQ(written, data.size());
    s->Release();
}

} // namespace

TEST(Storage, CompoundFileRoundTrip)
{
    // SUCCEEDED also accepts S_FALSE, which means that COM was already initialized on this thread.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    const auto big = StreamBytes(10000, 7); // above the 4096-byte mini-stream cut-off
    const auto small = StreamBytes(100, 3);
    IStorage* stg = nullptr;
    ASSERT_EQ(StgCreateDocfile(L"storage.lvd", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &stg), S_OK);
    WriteStream(stg, L"Contents", big);
    WriteStream(stg, L"\005SummaryInformation", small);
    EXPECT_EQ(stg->Commit(STGC_DEFAULT), S_OK);
    // The exclusive open below needs the file closed, so the last reference is dropped first.
    stg->Release();

    ASSERT_EQ(StgOpenStorage(L"storage.lvd", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &stg), S_OK);
    IStream* s = nullptr;
    ASSERT_EQ(stg->OpenStream(L"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s), S_OK);
    // Ten spare bytes let a stream that is too long show up: read would then exceed 10000 and the
    // comparison fail.
    std::vector<unsigned char> back(big.size() + 10);
    ULONG read = 0;
    s->Read(back.data(), static_cast<ULONG>(back.size()), &read);
    back.resize(read);
    EXPECT_EQ(back, big);
    s->Release();
    stg->Release();
    CoUninitialize();
}
