/*
 * Supplies the diagram document tests with files, payloads and diagrams, and pins the outside
 * values their results depend on. Compound files become lists of named byte blocks and back, and a
 * Contents stream is wrapped and unwrapped by one pair of compression functions. The big diagram
 * is built in steps: the round-trip fixture gives the base, further shapes and page dressing are
 * added, and the result leaves as archive bytes. User name, version text, log-on name and clock
 * are set through static calls, so SetUp has to pin them before a document is made and TearDown
 * lets go of them.
 */
#include "DiagramDocTestSupport.h"

#include <cstdio>
#include <functional>

#include "CommandRoundTrip.h"
#include "PrinterBlocks.h"
#include "document/CompressedFile.h"
#include "document/DiagramDocSettings.h"
#include "document/CommandTypes.h"
#include "document/DiagramModel.h"
#include "document/NotifyCommand.h"
#include "framework/Clock.h"
#include "framework/LogonName.h"
#include "framework/OleStreamFile.h"
#include "framework/ProcessState.h"
#include "model/ModelTestSupport.h"
#include "shapes/BlockArrowComponent.h"
#include "shapes/BlockArrowConnectorLines.h"
#include "shapes/ClosedCurveComponent.h"
#include "shapes/CurveComponent.h"
#include "shapes/HyperlinkSymbol.h"
#include "shapes/LineComponent.h"
#include "shapes/LinkSymbol.h"
#include "shapes/MetafileComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/RoundRectComponent.h"
#include "shapes/RulerComponent.h"
#include "shapes/SymbolTestSupport.h"
#include "shapes/TextTestSupport.h"
#include "shapes/TransformedGroup.h"
#include "shapes/WindowComponent.h"
#include "shapes/WindowComponentTestSupport.h"

// ---- Compound files ----

StreamList ReadStreams(LPCSTR lpszPath)
{
    StreamList streams;
    IStorage* pStorage = nullptr;
    // A file that will not open gives an empty list and no test failure, so callers must check for
    // the streams they expect.
    if (FAILED(::StgOpenStorage(AfxStorageName(lpszPath).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                                0, &pStorage)))
        return streams;
    IEnumSTATSTG* pEnum = nullptr;
    if (SUCCEEDED(pStorage->EnumElements(0, nullptr, 0, &pEnum))) {
        STATSTG stat;
        // Next allocates the name in stat, and the caller has to free it; the name is therefore
        // copied into the list before CoTaskMemFree at the end of the round.
        while (pEnum->Next(1, &stat, nullptr) == S_OK) {
            std::vector<BYTE> bytes;
            IStream* pStream = nullptr;
            // Structured storage opens a child stream only with exclusive sharing, even for
            // reading.
            if (stat.type == STGTY_STREAM &&
                SUCCEEDED(
                    pStorage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream))) {
                // Just the low half of the 64-bit size is used, which is enough for streams under
                // 4 GB.
                bytes.resize(stat.cbSize.LowPart);
                ULONG nRead = 0;
                if (!bytes.empty())
                    pStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &nRead);
                // Cuts the block to what really arrived: if 100 bytes were announced and 60 read,
                // the 40 zeros left by the first resize must not pass for contents.
                bytes.resize(nRead);
                pStream->Release();
            }
            // Stands outside the test above, so a substorage, or a stream that would not open, is
            // listed too, with no bytes. A count of the entries therefore also shows an unexpected
            // substorage.
            streams.emplace_back(stat.pwcsName, bytes);
            ::CoTaskMemFree(stat.pwcsName);
        }
        pEnum->Release();
    }
    pStorage->Release();
    return streams;
}

bool ReadStream(LPCSTR lpszPath, const wchar_t* pszName, std::vector<BYTE>* pBytes)
{
    // The temporary list lives until the loop ends, so the matching block can be moved out of it
    // instead of copied. Without a match *pBytes keeps its old value.
    for (auto& stream : ReadStreams(lpszPath)) {
        if (stream.first == pszName) {
            *pBytes = std::move(stream.second);
            return true;
        }
    }
    return false;
}

void WriteStreams(LPCSTR lpszPath, const StreamList& streams)
{
    IStorage* pStorage = nullptr;
    // ASSERT_EQ needs a function that returns void, and it ends this function alone: the calling
    // test runs on after a failure here.
    ASSERT_EQ(S_OK, ::StgCreateDocfile(AfxStorageName(lpszPath).c_str(),
                                       STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStorage));
    for (const auto& stream : streams) {
        IStream* pStream = nullptr;
        ASSERT_EQ(S_OK, pStorage->CreateStream(stream.first.c_str(),
                                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
        ULONG nWritten = 0;
        // An empty block still leaves its stream in the file, with length zero; data() of an empty
        // vector need not be a valid pointer.
        if (!stream.second.empty())
            pStream->Write(stream.second.data(), static_cast<ULONG>(stream.second.size()), &nWritten);
        pStream->Release();
    }
    // The storage was created without STGM_TRANSACTED, so the data is written directly and Commit
    // just flushes buffers to the disk.
    pStorage->Commit(STGC_DEFAULT);
    pStorage->Release();
}

std::vector<BYTE> FileBytes(LPCSTR lpszPath)
{
    // A missing file and an empty one both come back as an empty vector.
    std::vector<BYTE> bytes;
    if (FILE* pFile = std::fopen(lpszPath, "rb")) {
        BYTE buffer[4096];
        size_t n;
        // fread returns a short count at the end and then 0, which ends the loop: 10000 bytes
        // arrive as 4096, 4096 and 1808.
        while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(pFile);
    }
    return bytes;
}

void WriteFileBytes(LPCSTR lpszPath, const std::vector<BYTE>& bytes)
{
    // Binary mode keeps a 0x0A byte from being widened to a line end of two bytes, and an existing
    // file is emptied first.
    FILE* pFile = std::fopen(lpszPath, "wb");
    ASSERT_NE(nullptr, pFile);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), pFile);
    std::fclose(pFile);
}

// ---- Contents ----

std::vector<BYTE> ContentsOf(const std::vector<BYTE>& payload)
{
    return StoreToBytes(
        [&](CArchive& ar) { StoreCompressedContents(ar, payload.data(), static_cast<DWORD>(payload.size())); });
}

std::vector<BYTE> PayloadOf(const std::vector<BYTE>& contents)
{
    std::vector<BYTE> payload;
    // The archive exists just during the callback, so the payload is carried out through the
    // captured variable.
    LoadFromBytes(contents, [&](CArchive& ar) { payload = LoadCompressedContents(ar); });
    return payload;
}

// ---- A diagram of every class ----

namespace {

// Builds an arrow on a horizontal axis from 600 to 700 at height y. The layout of the class says
// how many of the six pairs it takes, so one table serves classes with different handle counts; a
// class with more than six handles needs a longer table. The bounds come last, when vertices,
// sizes and outline are in place.
template <class T>
void AppendArrow(CComponent* pParent, int y)
{
    const POINT pairs[] = {{20, 10}, {20, 25}, {0, 10}, {10, 5}, {5, 5}, {5, 5}};
    const POINT axis[] = {{600, y}, {700, y}};
    T* pArrow = new T;
    pArrow->SetVertexPoints(axis, 2);
    pArrow->SetSizeTemplate(pairs, pArrow->GetArrowLayout().nHandleCount);
    pArrow->SetOutlinePointCount(pArrow->GetArrowLayout().nOutlineCount);
    pArrow->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pArrow);
}

// The rectangle and the port, at the frame's top right corner, go in before the bounds are
// computed, so that the bounds can take them into account.
template <class T>
void AppendSymbol(CComponent* pParent, const RECT& frame)
{
    T* pSymbol = new T;
    pSymbol->Create();
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(frame.left, frame.top, frame.right, frame.bottom);
    pSymbol->AppendChild(pRect);
    AddPortAt(pSymbol, frame.right, frame.top);
    pSymbol->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pSymbol);
}

void Append(CComponent* pParent, CComponent* pChild)
{
    pChild->UpdateBounds(nullptr, FALSE);
    pParent->AppendChild(pChild);
}

// Adds to what the array already holds, so callers pass a fresh one.
void SetPoints(CPointArray& array, std::initializer_list<POINT> points)
{
    for (const POINT& p : points)
        array.Add(p);
}

// The shapes that the command fixture does not hold.
void AddTheOtherClasses(CDiagramModel* pDiagram)
{
    // The arrows lie 40 units apart, from 700 down to 900, each in a row of its own.
    AppendArrow<CBlockArrowComponent>(pDiagram, 700);
    AppendArrow<CBlockArrowConnectorLine>(pDiagram, 740);
    AppendArrow<CDoubleArrowConnectorLine>(pDiagram, 780);
    AppendArrow<CSteppedArrowConnectorLine>(pDiagram, 820);
    AppendArrow<CTailedArrowConnectorLine>(pDiagram, 860);
    AppendArrow<CTailedSteppedArrowConnectorLine>(pDiagram, 900);
    AppendSymbol<CLinkSymbol>(pDiagram, RECT{40, 600, 100, 640});
    AppendSymbol<CHyperlinkSymbol>(pDiagram, RECT{40, 660, 100, 700});

    CRoundRectComponent* pRound = new CRoundRectComponent;
    pRound->SetRect(RECT{200, 600, 260, 640});
    Append(pDiagram, pRound);
    CCurveComponent* pCurve = new CCurveComponent;
    CPointArray wave;
    SetPoints(wave, {{300, 600}, {330, 570}, {360, 630}, {390, 600}});
    pCurve->Create(&wave);
    Append(pDiagram, pCurve);
    CClosedCurveComponent* pClosed = new CClosedCurveComponent;
    CPointArray blob;
    SetPoints(blob, {{300, 660}, {360, 660}, {330, 720}});
    pClosed->Create(&blob);
    Append(pDiagram, pClosed);
    CLineComponent* pLine = new CLineComponent;
    const POINT ends[] = {{200, 700}, {260, 760}};
    pLine->Create(ends, 2);
    Append(pDiagram, pLine);
    CMetafileComponent* pMetafile = new CMetafileComponent;
    pMetafile->Create(RECT{420, 600, 480, 640});
    Append(pDiagram, pMetafile);
    CRulerComponent* pRuler = new CRulerComponent;
    pRuler->Create(0, RECT{420, 660, 620, 680});
    Append(pDiagram, pRuler);
    CWindowComponent* pWindow = new CWindowComponent;
    pWindow->Create(RECT{40, 800, 140, 830});
    Append(pDiagram, pWindow);
    // One control per row, 30 high with a gap of 10: index 2 spans 880 to 910. A class added to
    // the table gets its row without a change here.
    for (int i = 0; i < kControlClassCount; ++i) {
        CChildControlComponent* pControl = ControlClasses()[i].make();
        pControl->Create(RECT{200, 800 + 40 * i, 300, 830 + 40 * i});
        Append(pDiagram, pControl);
    }
    // The type through which the table's controls are handled is a class of its own to store, so
    // it is made directly as well.
    CChildControlComponent* pControl = new CChildControlComponent;
    pControl->Create(RECT{320, 800, 420, 830});
    Append(pDiagram, pControl);

    CTransformedGroup* pTurned = new CTransformedGroup;
    CPolygonComponent* pPolygon = new CPolygonComponent;
    CPointArray triangle;
    SetPoints(triangle, {{500, 800}, {560, 800}, {530, 850}});
    pPolygon->Create(&triangle);
    pTurned->AppendChild(pPolygon);
    // The reference point is the triangle's third corner.
    pTurned->SetReferencePoint(POINT{530, 850});
    Append(pDiagram, pTurned);
}

// Depth first, the parent before its children, so two lists are equal when the classes stand in
// the same order in both trees; how deep a component lies is not recorded.
void CollectClassNames(CComponent* pComponent, std::vector<std::string>* pNames)
{
    pNames->push_back(pComponent->GetRuntimeClass()->m_lpszClassName);
    for (int i = 0; i < pComponent->GetChildCount(); ++i)
        CollectClassNames(pComponent->GetChild(i), pNames);
}

} // namespace

// A printer, a background, a second style and two more layers.
void Dress(CDiagramModel* pDiagram)
{
    HGLOBAL hNames = MakeDevNamesBlock("Plotter");
    HGLOBAL hMode = MakeDevModeBlock(DM_PAPERSIZE, DMPAPER_A4, DMORIENT_PORTRAIT, 0, 0, 8, 1);
    // Both blocks remain this function's to free, which it does once the two setters have
    // returned.
    pDiagram->GetPageSetup().SetDevNames(hNames);
    pDiagram->GetPageSetup().SetDevMode(hMode);
    ::GlobalFree(hNames);
    ::GlobalFree(hMode);
    pDiagram->GetPageSetup().SetPoster(2, 3);
    CTransformedGroup* pBackground = new CTransformedGroup;
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(0, 0, 700, 40);
    pBackground->AppendChild(pRect);
    pBackground->UpdateBounds(nullptr, FALSE);
    pDiagram->SetBackground(pBackground, FALSE);
    CStyle second("Second");
    pDiagram->AddStyle(&second);
    pDiagram->AddLayer(7, "Notes", 1);
    pDiagram->AddLayer(9, "Locked", 7);
}

std::vector<BYTE> EveryClassArchive()
{
    CRoundTripDiagram fixture;
    AddTheOtherClasses(fixture.Diagram());
    Dress(fixture.Diagram());
    // The fixture and its diagram end with this function; just the bytes leave it, and callers
    // load them into a diagram of their own.
    return StoreToBytes([&](CArchive& ar) { fixture.Diagram()->Serialize(ar); });
}

void AddRectangle(CDiagramModel* pDiagram, const RECT& rect)
{
    CRectangleComponent* pRect = new CRectangleComponent;
    pRect->CreatePlain(rect.left, rect.top, rect.right, rect.bottom);
    pRect->UpdateBounds(nullptr, FALSE);
    pDiagram->AppendChild(pRect);
}

void SendLibraryNotice(CDiagramDoc& doc, int nCode, LPCSTR lpszPath)
{
    // The notice lives on the stack, so a listener may use it only while Fire runs. The path goes
    // through unchanged, null included, which lets a test send a notice without one.
    CNotifyCommand notice(doc.GetDiagram(), nCode);
    notice.SetPayload(const_cast<char*>(lpszPath));
    doc.GetDiagram()->Fire(nullptr, &notice);
}

void CloseDefaultLibraries(CDiagramDoc& doc)
{
    // These names have to match the defaults of a new document, letter case included, or an entry
    // stays in the list and its count does not reach 0.
    for (const char* pszName : {"Backgrounds.lvl", "Arrows and Connectors.lvl", "Block Diagram Symbols.lvl"})
        SendLibraryNotice(doc, NOTIFY_LIBRARY_CLOSED, pszName);
}

std::vector<std::string> ComponentClassNames(CDiagramModel* pDiagram)
{
    std::vector<std::string> names;
    for (int i = 0; i < pDiagram->GetChildCount(); ++i)
        CollectClassNames(pDiagram->GetChild(i), &names);
    // The background is fetched on its own, not through the children, so its names come last.
    if (pDiagram->GetBackground())
        CollectClassNames(pDiagram->GetBackground(), &names);
    return names;
}

// ---- The fixture ----

void DiagramDocTest::SetUp()
{
    CDiagramDocSettings::SetUserName("Ann Author");
    CDiagramDocSettings::SetVersionText("Lorvane Version: 2.16");
    CLogonName::SetTestName("ann");
    // SYSTEMTIME puts the day of the week between month and day: the 2 means Tuesday and the 5 is
    // the day of the month.
    SYSTEMTIME now = {2024, 3, 2, 5, 14, 7, 9, 0};
    CClock::SetTestTime(now);
}

void DiagramDocTest::RestartProcessState()
{
    // The reset comes first, so that it cannot undo the values SetUp pins.
    ResetProcessState();
    SetUp();
}

void DiagramDocTest::TearDown()
{
    // These settings outlive the fixture object, so a later test in the same process would
    // otherwise still find them.
    CDiagramDocSettings::SetUserName("");
    CDiagramDocSettings::SetVersionText("");
    CLogonName::UseSystemName();
    CClock::UseSystemClock();
}

UINT LastBoxId(const CMessageBoxRecorder& boxes)
{
    // back() on an empty vector is undefined, hence the test first. A last box whose help id is 0
    // gives the same answer as no box.
    return boxes.GetBoxes().empty() ? 0 : boxes.GetBoxes().back().nIDHelp;
}
