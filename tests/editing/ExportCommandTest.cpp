// The Export command of the diagram window: the save dialog's choice gets
// the extension of the chosen type when it has none, the picture or
// metafile is written in that type, and a write that fails is reported and
// leaves no file behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "editing/EditingDialogs.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/ResourceException.h"
#include "resources/resource.h"

namespace {

// Answers the export's dialogs as the user would: the typed name and type,
// then the Export Properties' values.
class CScriptedExportDialogs : public IEditingDialogs {
public:
    CString strTyped;
    int nType = 3;
    CExportOptions options;
    int nOptionsAsked = 0;
    int nTypeAsked = 0;

    // Returns TRUE as if the user had pressed OK, with the name exactly as typed; adding an
    // extension is left to the export command.
    BOOL ChooseExportFile(CWnd*, LPCSTR, LPCSTR, CString& strPath, int& nFilterIndex) override
    {
        strPath = strTyped;
        nFilterIndex = nType;
        return TRUE;
    }
    // Notes the type it is given, so the test can check that the choice made in the file dialog
    // reached this second one.
    BOOL RunExportOptions(IActiveViewport*, int nFilterIndex, CExportOptions* pOptions) override
    {
        ++nOptionsAsked;
        nTypeAsked = nFilterIndex;
        *pOptions = options;
        return TRUE;
    }
    void RunFindReplace(IActiveViewport*, int) override {}
    BOOL RunCustomZoom(IActiveViewport*, int&, int, int) override { return FALSE; }
};

// Puts the earlier dialogs back on every way out, including the early return of a failed ASSERT.
// The dialogs passed in must outlive it, so they are declared first.
class CExportDialogsScope {
public:
    explicit CExportDialogsScope(IEditingDialogs* p) : m_pOld(SetEditingDialogs(p)) {}
    ~CExportDialogsScope() { SetEditingDialogs(m_pOld); }

private:
    IEditingDialogs* m_pOld;
};

// A file that cannot be opened gives an empty vector, which the caller's size check then catches.
// Binary mode keeps line-end bytes as they are in the file.
std::vector<unsigned char> ExportedBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ExportedFileExists(const char* path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A viewport whose device contexts cannot be prepared: no metafile can be
// drawn.
class CNoMetafileViewport : public CDiagramViewport {
public:
    // Installs the real controller, since the test calls its SaveAsMetafile directly.
    BOOL CreateController() override
    {
        SetController(new CDiagramController(this), TRUE);
        return TRUE;
    }
    void PrepareDC(CDC* pDC) override
    {
        // Off by default, so the viewport can be set up normally, then fail, then succeed again
        // within one test.
        if (bFail)
            AfxThrowResourceException();
        CDiagramViewport::PrepareDC(pDC);
    }
    bool bFail = false;
};

} // namespace

TEST(ExportCommand, WritesTheChosenTypeWithTheExtensionAddedOnlyWhenTheNameHasNone)
{
    // The signature at nOffset proves the type written, whatever the name says: exported_d.xyz
    // keeps its extension yet must hold a PNG. An enhanced metafile has its signature at byte 40,
    // after the record type and size (8 bytes) and two rectangles of 16 bytes each.
    struct Case {
        const char* typed;
        int nType;
        const char* written;
        const char* magic;
        size_t nOffset;
    } cases[] = {
        {"exported_a", 3, "exported_a.png", "\x89PNG", 0},
        {"exported_b", 1, "exported_b.bmp", "BM", 0},
        {"exported_c", 2, "exported_c.jpg", "\xFF\xD8\xFF", 0},
        {"exported_d.xyz", 3, "exported_d.xyz", "\x89PNG", 0},
        {"exported_e", 7, "exported_e.emf", " EMF", 40},
    };
    CControllerBench b;
    CScriptedExportDialogs dialogs;
    CExportDialogsScope scope(&dialogs);
    for (const Case& c : cases) {
        // A file left by an earlier run would otherwise pass for this one's output.
        std::remove(c.written);
        dialogs.strTyped = c.typed;
        dialogs.nType = c.nType;
        b.Viewport().RouteCommand(ID_FILE_EXPORT, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(c.nType, dialogs.nTypeAsked) << c.typed;
        const std::vector<unsigned char> bytes = ExportedBytes(c.written);
        const std::string magic(c.magic);
        // Must stop the test, as the next check builds iterators up to nOffset + magic.size(): for
        // the metafile 40 + 4 = 44, so at least 45 bytes are required.
        ASSERT_GT(bytes.size(), c.nOffset + magic.size()) << c.written;
        EXPECT_EQ(magic, std::string(bytes.begin() + c.nOffset, bytes.begin() + c.nOffset + magic.size()))
            << c.written;
        std::remove(c.written);
    }
    // The bare name must not have been written alongside exported_a.png.
    EXPECT_FALSE(ExportedFileExists("exported_a"));
}

TEST(ExportCommand, AMetafileThatCannotBeDrawnIsReportedAndLeavesNoFile)
{
    CFixtureDiagram diagram;
    // Its pViewport stays null, so window messages do not reach the viewport; the test drives it
    // by direct calls.
    CTestHostWnd host;
    ASSERT_TRUE(host.CreateHost(300, 200));
    CNoMetafileViewport viewport;
    ASSERT_TRUE(viewport.Attach(&host, nullptr));
    viewport.SetModel(diagram.Diagram());
    viewport.OnInitialUpdate();
    CDiagramController* pController = dynamic_cast<CDiagramController*>(viewport.GetController());
    ASSERT_NE(nullptr, pController);

    std::remove("failed.emf");
    viewport.bFail = true;
    CMessageBoxRecorder boxes;
    // The exception thrown in PrepareDC must end inside this call and come out as FALSE with one
    // message box.
    EXPECT_FALSE(pController->SaveAsMetafile("failed.emf", 0, 0, 0));
    EXPECT_FALSE(ExportedFileExists("failed.emf"));
    ASSERT_EQ(1, boxes.GetCount());
    // Find gives -1 when the text is absent, so the message has to name the file.
    EXPECT_NE(-1, boxes.GetLastText().Find("failed.emf"));

    // A folder that does not exist: nothing to create, the same report.
    boxes.Clear();
    // Drawing works again, which leaves the absent folder as the only cause of failure.
    viewport.bFail = false;
    EXPECT_FALSE(pController->SaveAsMetafile("no_such_folder\\x.emf", 0, 0, 0));
    EXPECT_EQ(1, boxes.GetCount());

    EXPECT_TRUE(pController->SaveAsMetafile("written.emf", 0, 0, 0));
    EXPECT_TRUE(ExportedFileExists("written.emf"));
    // Still the one box counted since Clear: a successful write adds none.
    EXPECT_EQ(1, boxes.GetCount());
    std::remove("written.emf");
    host.DestroyWindow();
}
