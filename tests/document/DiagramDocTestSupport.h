// Shared pieces of the diagram document tests: reading and writing the
// streams of compound files, the Contents stream around a payload, a
// diagram that holds every component class, and a fixture that pins the
// user name, log-on name and clock and answers the message boxes.
#pragma once

#include <objbase.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "document/DiagramDoc.h"
#include "framework/MessageBoxRecorder.h"

class CDiagramModel;

typedef std::vector<std::pair<std::wstring, std::vector<BYTE>>> StreamList;

// Every stream of the root storage with its bytes, in the storage's order;
// empty when the file is not a compound file.
StreamList ReadStreams(LPCSTR lpszPath);
// The bytes of one stream; false when the file or the stream is missing.
bool ReadStream(LPCSTR lpszPath, const wchar_t* pszName, std::vector<BYTE>* pBytes);
// A compound file holding exactly the streams given.
void WriteStreams(LPCSTR lpszPath, const StreamList& streams);
std::vector<BYTE> FileBytes(LPCSTR lpszPath);
void WriteFileBytes(LPCSTR lpszPath, const std::vector<BYTE>& bytes);

// The Contents stream around a payload, and the payload of a Contents
// stream (through the document's own reader).
std::vector<BYTE> ContentsOf(const std::vector<BYTE>& payload);
std::vector<BYTE> PayloadOf(const std::vector<BYTE>& contents);

// The archive of a diagram with one component of every class the shapes
// offer, symbols joined by connectors, a background, a printer, a second
// style and two more layers.
std::vector<BYTE> EveryClassArchive();

// A plain rectangle appended to the diagram.
void AddRectangle(CDiagramModel* pDiagram, const RECT& rect);
// A printer, a background, a second style and two more layers.
void Dress(CDiagramModel* pDiagram);
// What the library tab window tells the diagram of a library (codes 10 and
// 11), with the library's path.
void SendLibraryNotice(CDiagramDoc& doc, int nCode, LPCSTR lpszPath);
// A new document without the default libraries.
void CloseDefaultLibraries(CDiagramDoc& doc);

// The recorded class name of every component in the diagram's tree.
std::vector<std::string> ComponentClassNames(CDiagramModel* pDiagram);

// Pins what a document takes from outside: the options' user name, the
// version text, the log-on name and the clock. Message boxes are answered
// and kept.
class DiagramDocTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Puts every process-wide counter back to its start (controls number
    // their tab positions from there, also when read from a file), and the
    // fixture's settings with them.
    void RestartProcessState();

    CMessageBoxRecorder m_boxes;
};

// The help id of the message box shown last, 0 when there was none.
UINT LastBoxId(const CMessageBoxRecorder& boxes);
