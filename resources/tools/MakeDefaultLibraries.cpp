// Writes the libraries a new diagram opens and the templates the New Diagram
// chooser offers, with the program's own classes: each library item is a
// symbol as Make Symbol builds one (a shape, a port in the middle of each
// side, the name as its type and a label), put into the library as a drag
// from a diagram puts it there; each template is a diagram of such symbols
// joined by connectors, saved as the program saves a document. Every library
// written is read back before the tool ends.
//
// Usage: make_default_libraries <Lib folder> <Templates folder>
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "document/DiagramDoc.h"
#include "document/DiagramDocSettings.h"
#include "document/DiagramModel.h"
#include "editing/DiagramRecords.h"
#include "framework/Archive.h"
#include "framework/DC.h"
#include "framework/MemFile.h"
#include "framework/MessageBox.h"
#include "libraries/LibraryItem.h"
#include "libraries/LibraryTransfer.h"
#include "libraries/SymbolLibrary.h"
#include "resources/res_document.h"
#include "model/FillProperties.h"
#include "model/PropertyIds.h"
#include "model/RefPtr.h"
#include "shapes/Connector.h"
#include "shapes/EllipseComponent.h"
#include "shapes/LabelComponent.h"
#include "shapes/PolygonComponent.h"
#include "shapes/RectangleComponent.h"
#include "shapes/SymbolComponent.h"
#include "shapes/SymbolSnapPoint.h"

namespace {

enum class Shape { Rectangle, Ellipse, Diamond, Parallelogram, RightArrow, DoubleArrow };

struct SymbolKind {
    const char* pszName;
    Shape shape;
    COLORREF crFill;
    int cx;
    int cy;
};

// Logical units are hundredths of an inch.
const SymbolKind kBlockDiagram[] = {
    {"Process", Shape::Rectangle, RGB(70, 130, 200), 100, 60},
    {"Decision", Shape::Diamond, RGB(240, 180, 40), 100, 70},
    {"Terminator", Shape::Ellipse, RGB(90, 170, 90), 100, 50},
    {"Data", Shape::Parallelogram, RGB(180, 90, 160), 110, 60},
};
const SymbolKind kArrows[] = {
    {"Arrow", Shape::RightArrow, RGB(90, 90, 90), 100, 40},
    {"Double Arrow", Shape::DoubleArrow, RGB(90, 90, 90), 120, 40},
    {"Junction", Shape::Ellipse, RGB(255, 255, 255), 30, 30},
};
const SymbolKind kBackgrounds[] = {
    {"Sky", Shape::Rectangle, RGB(190, 220, 250), 200, 140},
    {"Paper", Shape::Rectangle, RGB(250, 245, 225), 200, 140},
    {"Slate", Shape::Rectangle, RGB(205, 210, 218), 200, 140},
};

CComponent* NewShape(const SymbolKind& kind, int x, int y)
{
    const int w = kind.cx, h = kind.cy;
    switch (kind.shape) {
    case Shape::Rectangle: {
        auto* pRect = new CRectangleComponent;
        pRect->Create(x, y, x + w, y + h);
        return pRect;
    }
    case Shape::Ellipse: {
        auto* pEllipse = new CEllipseComponent;
        pEllipse->Create(RECT{x, y, x + w, y + h});
        return pEllipse;
    }
    default:
        break;
    }
    std::vector<POINT> points;
    const int my = y + h / 2;
    if (kind.shape == Shape::Diamond)
        points = std::vector<POINT>({{x + w / 2, y}, {x + w, my}, {x + w / 2, y + h}, {x, my}});
    else if (kind.shape == Shape::Parallelogram)
        points = std::vector<POINT>({{x + w / 5, y}, {x + w, y}, {x + w - w / 5, y + h}, {x, y + h}});
    else if (kind.shape == Shape::RightArrow)
        points = std::vector<POINT>({{x, y + h / 3}, {x + w * 2 / 3, y + h / 3}, {x + w * 2 / 3, y}, {x + w, my},
                         {x + w * 2 / 3, y + h}, {x + w * 2 / 3, y + h * 2 / 3}, {x, y + h * 2 / 3}});
    else
        points = std::vector<POINT>({{x, my}, {x + w / 4, y}, {x + w / 4, y + h / 3}, {x + w * 3 / 4, y + h / 3},
                         {x + w * 3 / 4, y}, {x + w, my}, {x + w * 3 / 4, y + h},
                         {x + w * 3 / 4, y + h * 2 / 3}, {x + w / 4, y + h * 2 / 3}, {x + w / 4, y + h}});
    CPointArray vertices;
    for (const POINT& pt : points)
        vertices.Add(pt);
    auto* pPolygon = new CPolygonComponent;
    pPolygon->Create(&vertices);
    return pPolygon;
}

void SetFillColor(CComponent* pComponent, COLORREF crFill)
{
    if (auto* pFill = dynamic_cast<CFillProperties*>(pComponent->FindProperty(PROPID_FILL, FALSE))) {
        CFillProperties copy(*pFill);
        copy.SetFillColor(crFill);
        pComponent->PutProperty(&copy);
    }
}

// The symbol Make Symbol builds from the shape and a snap point in the
// middle of each side, appended to the diagram with a label in its middle
// naming it. The diagram holds the symbol.
CSymbolComponent* AddSymbol(CDiagramModel* pDiagram, const SymbolKind& kind, int x, int y, LPCSTR lpszLabel, CDC* pDC)
{
    // Held here: the symbol is built from copies of these.
    CRefPtr<CComponent> pShape(NewShape(kind, x, y));
    SetFillColor(pShape.Get(), kind.crFill);
    pShape->UpdateBounds(nullptr, FALSE);
    CComponentList parts;
    parts.Add(pShape.Get());
    std::vector<CRefPtr<CSymbolSnapPoint>> points;
    // The middle of each side lies on the outline; a parallelogram's
    // slanted sides are a tenth of its width further in.
    const int nInset = kind.shape == Shape::Parallelogram ? kind.cx / 10 : 0;
    const POINT sides[] = {{x + kind.cx / 2, y}, {x + kind.cx - nInset, y + kind.cy / 2},
                           {x + kind.cx / 2, y + kind.cy}, {x + nInset, y + kind.cy / 2}};
    for (const POINT& pt : sides) {
        CRefPtr<CSymbolSnapPoint> pPoint(new CSymbolSnapPoint);
        pPoint->Create(pt.x, pt.y, 3);
        parts.Add(pPoint.Get());
        points.push_back(pPoint);
    }
    auto* pSymbol = new CSymbolComponent;
    pSymbol->Create();
    pSymbol->SetTypeName(kind.pszName);
    pSymbol->SetName(kind.pszName);
    pDiagram->BuildSymbol(&parts, pSymbol);
    pDiagram->AppendChild(pSymbol);
    if (CLabelComponent* pLabel = pSymbol->CreateLabel(lpszLabel, 8, pDC))
        MakeLabelFrameless(pLabel);
    pSymbol->UpdateBounds(nullptr, FALSE);
    return pSymbol;
}

// The bytes of "Diagram" for a drag of the symbol from a diagram: the
// anchor, then the records with what the symbol carries.
std::vector<BYTE> DiagramBytes(CSymbolComponent* pSymbol)
{
    CComponentList list;
    list.Add(pSymbol);
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        const RECT rc = pSymbol->GetBoundsRect();
        ar << static_cast<LONG>(rc.left) << static_cast<LONG>(rc.top);
        WriteDiagramRecords(ar, &list, TRUE);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

bool WriteLibrary(const std::string& folder, UINT nNameId, const SymbolKind* pKinds, size_t nKinds, CDC* pDC)
{
    CString strName;
    strName.LoadString(nNameId);
    // The string is the file name.
    const std::string path = folder + "\\" + static_cast<LPCSTR>(strName);
    CDiagramModel* pDiagram = new CDiagramModel(nullptr);
    pDiagram->AddRef();
    CSymbolLibrary lib;
    for (size_t i = 0; i < nKinds; ++i) {
        CSymbolComponent* pSymbol = AddSymbol(pDiagram, pKinds[i], 0, 0, pKinds[i].pszName, pDC);
        std::unique_ptr<CLibraryItem> pItem =
            MakeLibraryItemFromDiagramBytes(DiagramBytes(pSymbol), LibraryDiagramFormat());
        if (!pItem) {
            std::fprintf(stderr, "make_default_libraries: %s could not be made\n", pKinds[i].pszName);
            pDiagram->Release();
            return false;
        }
        lib.InsertItem(lib.GetItemCount(), pItem.release());
    }
    pDiagram->Release();
    ::DeleteFileA(path.c_str());
    lib.SetPath(path.c_str());
    if (lib.SaveFile(0) != 0) {
        std::fprintf(stderr, "make_default_libraries: %s could not be written\n", path.c_str());
        return false;
    }
    CSymbolLibrary check;
    if (check.LoadFile(path.c_str()) != 0 || check.GetItemCount() != lib.GetItemCount()) {
        std::fprintf(stderr, "make_default_libraries: %s does not read back\n", path.c_str());
        return false;
    }
    return true;
}

struct Step {
    const SymbolKind* pKind;
    const char* pszLabel;
    int x, y;
};

// A diagram of symbols, each joined to the next through the bottom and top
// ports (or the given sides), saved as a template with its description.
bool WriteTemplate(const std::string& folder, const char* pszName, const char* pszDescription,
                   const std::vector<Step>& steps, const std::vector<std::pair<int, int>>& ports, CDC* pDC)
{
    ::CreateDirectoryA(folder.c_str(), nullptr);
    CDiagramDoc doc;
    if (!doc.OnNewDocument())
        return false;
    CDiagramModel* pDiagram = doc.GetDiagram();
    std::vector<CSymbolComponent*> symbols;
    for (const Step& step : steps)
        symbols.push_back(AddSymbol(pDiagram, *step.pKind, step.x, step.y, step.pszLabel, pDC));
    for (size_t i = 0; i + 1 < symbols.size(); ++i) {
        auto* pConnector = new CConnector;
        pDiagram->AppendChild(pConnector);
        const std::pair<int, int> sides = i < ports.size() ? ports[i] : std::make_pair(2, 0);
        if (!pConnector->CreateBetween(symbols[i]->GetPort(sides.first), symbols[i + 1]->GetPort(sides.second)))
            return false;
        pConnector->UpdateBounds(nullptr, FALSE);
    }
    const std::string path = folder + "\\" + pszName;
    if (!doc.OnSaveDocument((path + ".lvt").c_str()))
        return false;
    if (FILE* pFile = std::fopen((path + ".txt").c_str(), "wt")) {
        std::fputs(pszDescription, pFile);
        std::fclose(pFile);
    }
    return true;
}

bool WriteTemplates(const std::string& folder, CDC* pDC)
{
    ::CreateDirectoryA(folder.c_str(), nullptr);
    const SymbolKind& process = kBlockDiagram[0];
    const SymbolKind& decision = kBlockDiagram[1];
    const SymbolKind& terminator = kBlockDiagram[2];
    const SymbolKind& data = kBlockDiagram[3];
    const std::string flowcharts = folder + "\\Flowcharts";
    if (!WriteTemplate(flowcharts, "Simple Flowchart", "A start, two steps and an end, joined in order.",
                       {{&terminator, "Start", 200, 50},
                        {&process, "First step", 200, 150},
                        {&process, "Second step", 200, 260},
                        {&terminator, "End", 200, 370}},
                       {}, pDC))
        return false;
    if (!WriteTemplate(flowcharts, "Decision", "Input, a decision and the step it leads to.",
                       {{&data, "Input", 195, 50}, {&decision, "Valid?", 200, 160}, {&process, "Process", 200, 290}},
                       {}, pDC))
        return false;
    return WriteTemplate(folder + "\\Block Diagrams", "Pipeline", "Three blocks joined from left to right.",
                         {{&process, "Source", 50, 150}, {&process, "Filter", 220, 150}, {&process, "Sink", 390, 150}},
                         {{1, 3}, {1, 3}}, pDC);
}

} // namespace

int main(int argc, char** argv)
{
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_default_libraries <Lib folder> <Templates folder>\n");
        return 2;
    }
    // Nobody answers a box at build time: it is printed and fails the run.
    static bool s_bBox = false;
    AfxSetMessageBoxHook([](LPCSTR lpszText, UINT, UINT) {
        std::fprintf(stderr, "make_default_libraries: %s\n", lpszText);
        s_bBox = true;
        return IDOK;
    });
    CDiagramDocSettings::SetUserName("Lorvane");
    ::CoInitialize(nullptr);
    // A memory DC compatible with the screen measures the labels' texts.
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) {
        std::fprintf(stderr, "make_default_libraries: no device context\n");
        return 1;
    }
    const std::string lib = argv[1];
    ::CreateDirectoryA(lib.c_str(), nullptr);
    bool bDone = WriteLibrary(lib, IDS_LIBRARY_BACKGROUNDS, kBackgrounds, std::size(kBackgrounds), &dc) &&
                 WriteLibrary(lib, IDS_LIBRARY_ARROWS, kArrows, std::size(kArrows), &dc) &&
                 WriteLibrary(lib, IDS_LIBRARY_BLOCK_DIAGRAM, kBlockDiagram, std::size(kBlockDiagram), &dc) &&
                 WriteTemplates(argv[2], &dc);
    dc.DeleteDC();
    bDone = bDone && !s_bBox;
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing of the framework's teardown is needed: the files are closed.
    ::TerminateProcess(::GetCurrentProcess(), bDone ? 0 : 1);
    return bDone ? 0 : 1;
}
