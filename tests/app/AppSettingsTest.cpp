/*
 * Saves and loads the options through the Settings section of the fixture's application key,
 * checking both the loaded record and the raw bytes in the registry. Small builders produce values
 * in their stored form, so that a case can plant a damaged one and then load it. Loading changes
 * only what it accepts, with missing strings as the exception, so the damage cases load into a
 * fresh record and compare with its defaults.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "RegistryKeyFixture.h"
#include "app/AppOptions.h"

namespace {

// Reaches single values of the Settings section beside the record's own load and save. Both
// helpers go through CreateSubKey, which opens an existing section with its values and makes a
// missing one, so a check that the section is absent must come before either of them.
class AppSettings : public RegistryKeyTest {
protected:
    void SetValue(const char* name, DWORD type, const std::vector<BYTE>& bytes)
    {
        HKEY h = CreateSubKey("Settings");
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(h, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())));
        ::RegCloseKey(h);
    }
    // Asks for the size first and then reads into a buffer of exactly that size. An empty result
    // stands for a missing value as well as for one without data.
    std::vector<BYTE> GetValue(const char* name, DWORD* pType = nullptr)
    {
        HKEY h = CreateSubKey("Settings");
        DWORD type = 0, cb = 0;
        std::vector<BYTE> data;
        if (::RegQueryValueExA(h, name, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS) {
            data.resize(cb);
            ::RegQueryValueExA(h, name, nullptr, &type, data.data(), &cb);
        }
        ::RegCloseKey(h);
        if (pType)
            *pType = type;
        return data;
    }
};

// Copies the bytes as they lie in memory, low byte first: Dword(3) gives 03 00 00 00.
std::vector<BYTE> Bytes(const void* p, size_t n)
{
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}
std::vector<BYTE> Dword(DWORD dw) { return Bytes(&dw, sizeof(dw)); }
std::vector<BYTE> Float(float f) { return Bytes(&f, sizeof(f)); }
// The size includes the terminating zero, as REG_SZ data normally does: "5" becomes two bytes.
std::vector<BYTE> Text(const std::string& s) { return Bytes(s.c_str(), s.size() + 1); }

// The archive image of a string array with short strings.
std::vector<BYTE> Folders(const std::vector<std::string>& folders)
{
    // A 16-bit count, low byte first, then for each string a length byte and its characters
    // without a terminator: one folder "C:\Lib" gives 01 00 06 and six characters. The short form
    // holds only for names under 255 characters, and this count for fewer than 256 folders.
    std::vector<BYTE> image{BYTE(folders.size()), 0};
    for (const std::string& s : folders) {
        image.push_back(BYTE(s.size()));
        image.insert(image.end(), s.begin(), s.end());
    }
    return image;
}

} // namespace

TEST_F(AppSettings, AFirstCloseWritesAllValuesAndTheNextStartReadsThemBack)
{
    CAppOptions saved;
    // Constructing a record must not make the section.
    EXPECT_FALSE(SubKeyExists("Settings"));
    saved.m_strGenUserName = "Grace";
    // The new values differ from defaults such as 8 here and 0.0625 for the grid spacing; a value
    // that was never read back would otherwise go unnoticed.
    saved.m_nMaxMRU = 4;
    saved.m_nGenSelMode = 1;
    saved.m_bOneLabelPerSymbol = FALSE;
    saved.m_gridSpacingX.m_fValue = 0.125f;
    saved.m_wRulerUnits = 3;
    saved.m_strRulerFontFaceName = "Tahoma";
    saved.RemoveAllLibraryFolders();
    saved.AddLibraryFolder("D:\\Symbols");
    saved.AddLibraryFolder("E:\\More symbols");
    saved.m_crPageBreaks = RGB(1, 2, 3);
    saved.m_bLookXP = FALSE;
    // The section does not exist yet: saving makes it.
    ASSERT_TRUE(saved.SaveSettings(m_hAppKey));

    HKEY h = CreateSubKey("Settings");
    DWORD nValues = 0;
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nValues,
                                                nullptr, nullptr, nullptr, nullptr));
    ::RegCloseKey(h);
    // Options left at their defaults are written too, so storing a further option changes this
    // number.
    EXPECT_EQ(36u, nValues);
    DWORD type = 0;
    // The untouched default 0.0625 is the float 0x3D800000, stored low byte first.
    EXPECT_EQ((std::vector<BYTE>{0x00, 0x00, 0x80, 0x3D}), GetValue("GridSpacingY", &type));
    EXPECT_EQ(DWORD(REG_BINARY), type);
    EXPECT_EQ(Text("Tahoma"), GetValue("RulerFontFaceName", &type));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(Dword(3), GetValue("RulerUnits", &type));
    EXPECT_EQ(DWORD(REG_DWORD), type);
    EXPECT_EQ(Folders({"D:\\Symbols", "E:\\More symbols"}), GetValue("FPathLibraries", &type));
    EXPECT_EQ(DWORD(REG_BINARY), type);

    CAppOptions loaded;
    loaded.LoadSettings(m_hAppKey);
    EXPECT_STREQ("Grace", loaded.m_strGenUserName);
    EXPECT_EQ(4, loaded.m_nMaxMRU);
    EXPECT_EQ(1, loaded.m_nGenSelMode);
    EXPECT_FALSE(loaded.m_bOneLabelPerSymbol);
    EXPECT_EQ(0.125f, loaded.m_gridSpacingX.m_fValue);
    EXPECT_EQ(0.0625f, loaded.m_gridSpacingY.m_fValue);
    EXPECT_EQ(3, loaded.m_wRulerUnits);
    EXPECT_STREQ("Tahoma", loaded.m_strRulerFontFaceName);
    ASSERT_EQ(2, loaded.GetLibraryFolderCount());
    EXPECT_STREQ("E:\\More symbols", loaded.GetLibraryFolder(1));
    EXPECT_EQ(RGB(1, 2, 3), loaded.m_crPageBreaks);
    EXPECT_FALSE(loaded.m_bLookXP);
    EXPECT_STREQ(saved.m_strFPathsDiagrams, loaded.m_strFPathsDiagrams);
}

TEST_F(AppSettings, WithoutTheSectionEveryDefaultStays)
{
    CAppOptions defaults, loaded;
    // Neither a key without the section nor a null key may change the record or make the section.
    loaded.LoadSettings(m_hAppKey);
    loaded.LoadSettings(nullptr);
    EXPECT_FALSE(SubKeyExists("Settings"));
    EXPECT_STREQ(defaults.m_strRulerFontFaceName, loaded.m_strRulerFontFaceName);
    EXPECT_EQ(defaults.m_nMaxMRU, loaded.m_nMaxMRU);
    EXPECT_STREQ(defaults.GetDefaultLibraryFolder(), loaded.GetDefaultLibraryFolder());
}

TEST_F(AppSettings, ASectionThatCannotBeMadeGetsNothingWritten)
{
    // An application key deleted while the program holds it takes no
    // section any more.
    HKEY hGone = CreateSubKey("Gone");
    ASSERT_EQ(ERROR_SUCCESS, ::RegDeleteKeyA(m_hAppKey, "Gone"));
    CAppOptions options;
    // The handle is still open but its key is deleted, so this reaches the failure to make the
    // section; the null key below is a separate case.
    EXPECT_FALSE(options.SaveSettings(hGone));
    ::RegCloseKey(hGone);
    EXPECT_FALSE(options.SaveSettings(nullptr));
    EXPECT_FALSE(SubKeyExists("Gone"));
    EXPECT_FALSE(SubKeyExists("Settings"));
    // Starts at 1 so that a failed query cannot pass for zero values. The check makes sure that
    // nothing was written into the application key itself instead.
    DWORD nValues = 1;
    ::RegQueryInfoKeyA(m_hAppKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nValues, nullptr, nullptr,
                       nullptr, nullptr);
    EXPECT_EQ(0u, nValues);
}

// Values of another type, size or range keep the option as it was; the
// strings follow their own rule (missing empties).
TEST_F(AppSettings, MalformedValuesLeaveTheirOptionAlone)
{
    // NaN compares false with everything, so a test that only refuses values of zero or less would
    // let it through.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const std::vector<BYTE> hugeText(5000, 'x');
    struct Case {
        const char* name;
        DWORD type;
        std::vector<BYTE> bytes;
        std::function<bool(const CAppOptions&)> check;
    };
    // Some rows are accepted on purpose. RulerUnits 0x00050003 keeps its low word 3, GridSpacingY
    // takes 1.0 from its first four bytes and ignores the rest, a name without a terminator is
    // read whole, and a name without data empties the option. The 5000 characters are refused and
    // Arial stays.
    const std::vector<Case> cases = {
        {"MaxMRU", REG_SZ, Text("5"), [](const CAppOptions& o) { return o.m_nMaxMRU == 8; }},
        {"MaxMRU", REG_BINARY, std::vector<BYTE>(8, 1), [](const CAppOptions& o) { return o.m_nMaxMRU == 8; }},
        {"GenNudge", REG_DWORD, {5, 0}, [](const CAppOptions& o) { return o.m_nGenNudge == 1; }},
        {"GenNudge", REG_DWORD, Dword(5), [](const CAppOptions& o) { return o.m_nGenNudge == 5; }},
        {"RulerUnits", REG_DWORD, Dword(0x00050003), [](const CAppOptions& o) { return o.m_wRulerUnits == 3; }},
        {"GridSpacingX", REG_BINARY, {0, 0}, [](const CAppOptions& o) { return o.m_gridSpacingX.m_fValue == 0.0625f; }},
        {"GridSpacingX", REG_DWORD, Float(2.0f),
         [](const CAppOptions& o) { return o.m_gridSpacingX.m_fValue == 0.0625f; }},
        {"GridSpacingX", REG_BINARY, Float(0.0f),
         [](const CAppOptions& o) { return o.m_gridSpacingX.m_fValue == 0.0625f; }},
        {"GridSpacingX", REG_BINARY, Float(-1.0f),
         [](const CAppOptions& o) { return o.m_gridSpacingX.m_fValue == 0.0625f; }},
        {"GridSpacingY", REG_BINARY, Float(fNaN),
         [](const CAppOptions& o) { return o.m_gridSpacingY.m_fValue == 0.0625f; }},
        {"GridSpacingY",
         REG_BINARY,
         {0, 0, 0x80, 0x3F, 9, 9, 9, 9},
         [](const CAppOptions& o) { return o.m_gridSpacingY.m_fValue == 1.0f; }},
        {"RulerFontFaceName", REG_DWORD, Dword(7),
         [](const CAppOptions& o) { return std::string("Arial") == static_cast<LPCSTR>(o.m_strRulerFontFaceName); }},
        {"RulerFontFaceName", REG_SZ, hugeText,
         [](const CAppOptions& o) { return std::string("Arial") == static_cast<LPCSTR>(o.m_strRulerFontFaceName); }},
        {"RulerFontFaceName",
         REG_SZ,
         {'V', 'e', 'r', 'd', 'a', 'n', 'a'}, // no terminating zero
         [](const CAppOptions& o) { return std::string("Verdana") == static_cast<LPCSTR>(o.m_strRulerFontFaceName); }},
        {"RulerFontFaceName", REG_SZ, {}, [](const CAppOptions& o) { return o.m_strRulerFontFaceName.IsEmpty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Names repeat between rows, so the section is cleared to keep one row's value from
        // reaching the next.
        DeleteRegistryTree(m_hAppKey, "Settings");
        SetValue(c.name, c.type, c.bytes);
        CAppOptions options;
        options.LoadSettings(m_hAppKey);
        EXPECT_TRUE(c.check(options));
    }
}

TEST_F(AppSettings, DeletedValuesGiveTheirMissingValueRule)
{
    CAppOptions saved;
    ASSERT_TRUE(saved.SaveSettings(m_hAppKey));
    HKEY h = CreateSubKey("Settings");
    ::RegDeleteValueA(h, "RulerFontFaceName");
    ::RegDeleteValueA(h, "RulerFontSize");
    ::RegCloseKey(h);
    CAppOptions loaded;
    // Set before loading, so the check below shows that a missing number leaves the current value
    // alone, while the missing font name replaces its default with an empty string.
    loaded.m_nRulerFontSize = 8;
    loaded.LoadSettings(m_hAppKey);
    EXPECT_STREQ("", loaded.m_strRulerFontFaceName);
    EXPECT_EQ(8, loaded.m_nRulerFontSize);
}

// The library list comes from outside: anything that is not exactly the
// archive image of a non-empty string array keeps the default folder.
TEST_F(AppSettings, AMalformedLibraryListKeepsTheDefaultFolder)
{
    CAppOptions defaults;
    // Taken from a fresh record because the default lies beside the running program and differs
    // between machines.
    const std::string strDefault = static_cast<LPCSTR>(defaults.GetDefaultLibraryFolder());
    const std::vector<BYTE> good = Folders({"C:\\Lib", "D:\\Shapes"});
    std::vector<std::vector<BYTE>> hostile;
    // The good image has 19 bytes, which gives 18 cuts. The cut after 9 bytes holds one whole
    // folder but still counts two, so it must be refused and not loaded as a shorter list.
    for (size_t n = 1; n < good.size(); ++n) // truncated everywhere
        hostile.emplace_back(good.begin(), good.begin() + n);
    std::vector<BYTE> trailing = good;
    trailing.push_back(0);
    hostile.push_back(trailing);
    // In the archive format a count of 0xFFFF announces a 32-bit count, and a length of 0xFF a
    // longer length field. Both numbers here far exceed the bytes that follow, so they must not
    // decide how much is allocated or read.
    hostile.push_back({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 5, 'C', ':', '\\', 'x', 'y'}); // count 0x7FFFFFFF
    hostile.push_back({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'C'});             // length 0x7FFFFFFF
    hostile.push_back({1, 0, 0xFF, 0xFE, 0xFF, 2, 'C', 0});                               // wide-character form
    hostile.push_back({0, 0});                                                            // no folders
    std::vector<BYTE> tooLong = Folders({std::string(250, 'a')});
    // Each round raises the count and adds 251 bytes, so the image stays well formed and only its
    // size is wrong. From 253 bytes, 16 rounds reach 4269, the first size above 4096.
    while (tooLong.size() <= 4096) {
        tooLong[0]++;
        tooLong.push_back(250);
        tooLong.insert(tooLong.end(), 250, 'b');
    }
    hostile.push_back(tooLong);

    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        // Overwrites the list of the previous round; no other value is in the section, so it needs
        // no clearing.
        SetValue("FPathLibraries", REG_BINARY, hostile[i]);
        CAppOptions options;
        options.LoadSettings(m_hAppKey);
        // A list that was read in part would show here as another count or below as another
        // folder.
        ASSERT_EQ(1, options.GetLibraryFolderCount());
        EXPECT_EQ(strDefault, static_cast<LPCSTR>(options.GetDefaultLibraryFolder()));
    }
    // A usable folder stored as text is refused as well, since the list must be binary.
    SetValue("FPathLibraries", REG_SZ, Text("C:\\Lib"));
    {
        CAppOptions options;
        options.LoadSettings(m_hAppKey);
        EXPECT_EQ(strDefault, static_cast<LPCSTR>(options.GetDefaultLibraryFolder()));
    }

    // Two spellings of one folder give one entry.
    SetValue("FPathLibraries", REG_BINARY, Folders({"C:\\Lib", "c:\\lib"}));
    CAppOptions options;
    options.LoadSettings(m_hAppKey);
    // The loaded list replaces the default folder instead of joining it, and the first spelling is
    // the one kept.
    ASSERT_EQ(1, options.GetLibraryFolderCount());
    EXPECT_STREQ("C:\\Lib", options.GetDefaultLibraryFolder());
}
