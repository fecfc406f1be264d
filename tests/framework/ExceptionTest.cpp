// Exceptions: texts, reporting through the replaceable box, error mapping.
#include "framework/ArchiveException.h"
#include "framework/FileException.h"
#include "framework/MemoryException.h"
#include "framework/MessageBoxRecorder.h"
#include "framework/NotSupportedException.h"
#include "framework/ResourceException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string MessageOf(CException& e)
{
    char buf[256];
    if (!e.GetErrorMessage(buf, sizeof buf))
        return "<none>";
    return buf;
}

} // namespace

TEST(Exception, MessagesNameTheFile)
{
    // These exceptions are local objects that are never thrown, so they go with the scope and
    // Delete is not called on them.
    CArchiveException badClass(CArchiveException::badClass, "C:\\d\\plan.lvd");
    EXPECT_EQ(MessageOf(badClass), "C:\\d\\plan.lvd contained an unexpected object.");
    // Without a file name the text speaks of "an unnamed file" instead of leaving a gap.
    CArchiveException eof(CArchiveException::endOfFile);
    EXPECT_EQ(MessageOf(eof), "An attempt was made to access an unnamed file past its end.");
    CFileException notFound(CFileException::fileNotFound, ERROR_FILE_NOT_FOUND, "a.txt");
    EXPECT_EQ(MessageOf(notFound), "a.txt was not found.");
    CMemoryException memory;
    EXPECT_EQ(MessageOf(memory), "Out of memory.");
    CNotSupportedException unsupported;
    EXPECT_EQ(MessageOf(unsupported), "An unsupported operation was attempted.");
    CResourceException resource;
    EXPECT_EQ(MessageOf(resource), "A required resource was unavailable.");
    CException plain;
    EXPECT_EQ(MessageOf(plain), "<none>");
    // 99 matches none of the causes that have a text, and the result is no message rather than a
    // wrong one.
    CFileException odd(99);
    EXPECT_EQ(MessageOf(odd), "<none>");

    // A short buffer gets a terminated beginning of the text.
    char small[5];
    // Starts at 7 so that the 0 checked below must have been written by the call.
    UINT help = 7;
    EXPECT_TRUE(notFound.GetErrorMessage(small, sizeof small, &help));
    // Five bytes hold the first four characters of "a.txt was not found." and the terminating
    // zero. The call still answers TRUE for a shortened text.
    EXPECT_STREQ(small, "a.tx");
    EXPECT_EQ(help, 0u);
}

TEST(Exception, ReportErrorShowsTheTextInTheMessageBox)
{
    // An answer other than the usual IDOK shows that ReportError passes on what the box returned.
    CMessageBoxRecorder boxes(IDRETRY);
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "lib.lvl");
    } catch (CException* e) {
        EXPECT_EQ(e->ReportError(MB_ICONEXCLAMATION), IDRETRY);
        // Whoever catches the exception must release it, and only after the last use, here
        // ReportError.
        e->Delete();
    }
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_TRUE(boxes.GetLastText() == "lib.lvl contains an incorrect schema.");
    EXPECT_EQ(boxes.GetBoxes()[0].nType, static_cast<UINT>(MB_ICONEXCLAMATION));
    CException plain;
    // A plain CException has no text of its own, so ReportError falls back to a general sentence.
    plain.ReportError();
    EXPECT_TRUE(boxes.GetLastText() == "No error message is available.");
}

TEST(Exception, ThrownByPointerAndDeletedByTheCatcher)
{
    CException* caught = nullptr;
    try {
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "x");
    } catch (CException* e) {
        // The pointer stays good after the handler ends, because the object lives until Delete is
        // called. After that call it is not touched again.
        caught = e;
    }
    ASSERT_NE(caught, nullptr);
    // The runtime class tells the kinds apart even though the exception was caught as the base
    // class.
    EXPECT_TRUE(caught->IsKindOf(RUNTIME_CLASS(CFileException)));
    EXPECT_FALSE(caught->IsKindOf(RUNTIME_CLASS(CArchiveException)));
    caught->Delete();

    // The out-of-memory exception is one static object that Delete keeps.
    CMemoryException* first = nullptr;
    CMemoryException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        second = e;
        e->Delete();
    }
    // Comparing the two pointers after Delete is sound only because Delete leaves this object in
    // place.
    EXPECT_EQ(first, second);
}

TEST(Exception, OsErrorsMapToCauses)
{
    const struct {
        LONG os;
        int cause;
    } cases[] = {
        {NO_ERROR, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_INVALID_HANDLE, CFileException::invalidFile},
        {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_CRC, CFileException::hardIO},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NOT_ENOUGH_MEMORY, CFileException::genericException},
    };
    // The rows have no names, so a failure prints the system's error number to show which one it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.os), c.cause) << c.os;

    // A failure is never thrown as "no error".
    try {
        // The table maps NO_ERROR to none, but an exception with that cause would tell its catcher
        // that nothing went wrong. Throwing therefore turns it into genericException.
        CFileException::ThrowOsError(NO_ERROR, "f");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::genericException);
        e->Delete();
    }
}
