// A save that fails at any point leaves the file that was there byte for byte
// and no temporary file beside it; one that succeeds replaces the file whole.
#include <gtest/gtest.h>

#include <functional>

#include "DocumentTestSupport.h"
#include "framework/File.h"
#include "framework/MessageBoxRecorder.h"

using namespace doctest;

namespace {

// A disk that fills up after nRoom bytes: the bytes that fit are written,
// then the write fails as the system's does.
class CFullDiskFile : public CFile {
public:
    // The room is spent across all writes of this one file object, so several small writes fill
    // the disk together just as one large write does.
    explicit CFullDiskFile(UINT nRoom) : m_nRoom(nRoom) {}
    void Write(const void* lpBuf, UINT nCount) override
    {
        // With 1000 bytes of room, a write of 600 goes through whole and leaves 400. A second
        // write of 600 puts 400 on the disk, leaves 0 and throws. A write that fits exactly does
        // not throw.
        const UINT nFits = nCount < m_nRoom ? nCount : m_nRoom;
        CFile::Write(lpBuf, nFits);
        m_nRoom -= nFits;
        if (nFits < nCount)
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
    }

private:
    // Bytes still free. It cannot wrap below zero, because Write takes off at most what is left.
    UINT m_nRoom;
};

// Brings the full disk in through the document's own file factory, so DoSave runs its ordinary
// path and only the file underneath differs. The 9000 characters the test saves are far more than
// the 1000 bytes of room.
class CNoteOnFullDisk : public CNoteDocument {
protected:
    CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override
    {
        CFile* pFile = new CFullDiskFile(1000);
        // On failure the caller gets null and the reason through pError, which Open was handed.
        // The file object must be deleted here, since no one else has a pointer to it.
        if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
            delete pFile;
            return nullptr;
        }
        return pFile;
    }
};

// The test puts the target's full path in place of %1 before it compares.
const char szWriteError[] = "An unexpected error occurred while writing %1.";

} // namespace

TEST(DocumentSafeSave, AFailedSaveLeavesTheOldFileAlone)
{
    struct Case {
        const char* name;
        // Makes a new document for each run; the loop's unique_ptr takes ownership of it.
        std::function<CNoteDocument*()> make;
        // Runs once the old file exists and before the save. INVALID_HANDLE_VALUE means there is
        // nothing to close afterwards.
        std::function<HANDLE(const CString& strTarget)> prepare; // may hold a handle
        const char* pszText;
    };
    const auto plain = [] { return new CNoteDocument; };
    const auto compound = [] {
        CNoteDocument* pNote = new CNoteDocument;
        pNote->EnableCompoundFile();
        return pNote;
    };
    // Wraps another maker, so the same break-off can be tried on a plain and on a compound
    // document. The inner lambda holds its own copy of make, because it is called after this one
    // has returned.
    const auto failing = [](std::function<CNoteDocument*()> make) {
        return [make] {
            CNoteDocument* pNote = make();
            pNote->bFailHalfWay = true;
            return pNote;
        };
    };
    const auto nothing = [](const CString&) { return INVALID_HANDLE_VALUE; };
    const Case cases[] = {
        {"breaks off half-way", failing(plain), nothing, szWriteError},
        {"compound file breaks off half-way", failing(compound), nothing, szWriteError},
        {"disk full", [] { return new CNoteOnFullDisk; }, nothing, "Destination disk drive is full."},
        {"read-only file", plain,
         [](const CString& strTarget) {
             ::SetFileAttributesA(strTarget, FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         },
         "Unable to write to %1, it is read-only or opened by someone else."},
        {"file held open by another program", compound,
         [](const CString& strTarget) {
             // Sharing for reading only makes the system refuse to let anyone write, delete or
             // rename the file while this handle is open.
             return ::CreateFileA(strTarget, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         "Unable to write to %1, it is read-only or opened by someone else."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the document, so it is destroyed after it. Its destructor also clears
        // the read-only attribute, without which that case's file could not be deleted.
        CScratchFolder folder("safe_save");
        const CString strTarget = folder.Path("target.nte");
        const std::string old = NoteBytes("the old note", 1);
        WriteBytes(strTarget, old);
        const HANDLE hHeld = c.prepare(strTarget);

        std::unique_ptr<CNoteDocument> pNote(c.make());
        // Longer than the archive's buffer, so that part of it reaches the
        // disk before the failure.
        pNote->m_strText = CString('x', 9000);
        pNote->SetModifiedFlag();
        CMessageBoxRecorder boxes(IDOK);
        EXPECT_FALSE(pNote->DoSave(strTarget));

        // Closed ahead of the checks, because a failing ASSERT leaves the function at once. While
        // the handle is open the folder could not delete the file.
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        EXPECT_EQ(old, ReadBytes(strTarget));
        // A temporary file left behind would show up here as a second name.
        EXPECT_EQ((std::vector<std::string>{"target.nte"}), folder.Names());
        EXPECT_TRUE(pNote->IsModified());
        // The text is read only when there was exactly one box, as GetLastText has nothing to give
        // without one.
        ASSERT_EQ(1, boxes.GetCount());
        CString strExpected(c.pszText);
        strExpected.Replace("%1", strTarget);
        EXPECT_EQ(strExpected, boxes.GetLastText());
    }
}

TEST(DocumentSafeSave, AFolderThatIsNotThereIsReported)
{
    CScratchFolder folder("safe_save_missing");
    CNoteDocument note;
    note.SetModifiedFlag();
    CMessageBoxRecorder boxes(IDOK);
    // Only the scratch folder itself exists; "nowhere" is not created, and the empty listing below
    // shows that the save did not create it either.
    const CString strTarget = folder.Path("nowhere\\target.nte");
    EXPECT_FALSE(note.DoSave(strTarget));
    EXPECT_TRUE(folder.Names().empty());
    ASSERT_EQ(1, boxes.GetCount());
    EXPECT_EQ(strTarget + "\nCannot find this file.\nPlease verify that the correct path and file name are given.",
              boxes.GetLastText());
}

TEST(DocumentSafeSave, ASuccessfulSaveReplacesTheFileWhole)
{
    for (const BOOL bCompound : {FALSE, TRUE}) {
        SCOPED_TRACE(bCompound ? "compound" : "plain");
        CScratchFolder folder("safe_save_ok");
        const CString strTarget = folder.Path("target.nte");
        // An old file longer than the new one: nothing of it may remain.
        WriteBytes(strTarget, std::string(20000, 'o'));

        CNoteDocument note;
        note.EnableCompoundFile(bCompound);
        note.m_strText = "new";
        note.m_nValue = 3;
        note.SetModifiedFlag();
        CMessageBoxRecorder boxes(IDOK);
        EXPECT_TRUE(note.DoSave(strTarget));
        EXPECT_EQ(0, boxes.GetCount());
        EXPECT_FALSE(note.IsModified());
        EXPECT_EQ((std::vector<std::string>{"target.nte"}), folder.Names());
        // The raw bytes are compared for the plain form only, since a compound file wraps the note
        // in a storage structure of its own. The reading back below covers both forms.
        if (!bCompound) {
            EXPECT_EQ(NoteBytes("new", 3), ReadBytes(strTarget));
        }

        // A second document starts with an empty text and the number 0, so "new" and 3 can only
        // have come from the file.
        CNoteDocument back;
        back.EnableCompoundFile(bCompound);
        EXPECT_TRUE(back.OnOpenDocument(strTarget));
        EXPECT_EQ(CString("new"), back.m_strText);
        EXPECT_EQ(3, back.m_nValue);
    }
}
