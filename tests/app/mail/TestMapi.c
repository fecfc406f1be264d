/* A mail system of the tests' own, loaded by the program as MAPI32.DLL in
 * place of the system's: MAPISendMail writes what it was given (recipients,
 * subject, the note's text) to the file that LORVANE_TEST_MAIL_OUT names and
 * answers that the message went. */
#include <windows.h>
#include <mapi.h>
#include <stdio.h>

ULONG WINAPI MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, lpMapiMessage lpMessage, FLAGS flFlags,
                          ULONG ulReserved)
{
    char szPath[MAX_PATH];
    FILE* pFile;
    ULONG i;
    (void)lhSession;
    (void)ulReserved;
    if (!GetEnvironmentVariableA("LORVANE_TEST_MAIL_OUT", szPath, MAX_PATH) || !lpMessage)
        return MAPI_E_FAILURE;
    pFile = fopen(szPath, "wb");
    if (!pFile)
        return MAPI_E_FAILURE;
    fprintf(pFile, "flags: %lu\nowner: %d\n", (unsigned long)flFlags, ulUIParam != 0);
    for (i = 0; i < lpMessage->nRecipCount; ++i)
        fprintf(pFile, "to: %lu %s <%s>\n", (unsigned long)lpMessage->lpRecips[i].ulRecipClass,
                lpMessage->lpRecips[i].lpszName ? lpMessage->lpRecips[i].lpszName : "",
                lpMessage->lpRecips[i].lpszAddress ? lpMessage->lpRecips[i].lpszAddress : "");
    fprintf(pFile, "subject: %s\nattachments: %lu\nnote:\n%s", lpMessage->lpszSubject ? lpMessage->lpszSubject : "",
            (unsigned long)lpMessage->nFileCount, lpMessage->lpszNoteText ? lpMessage->lpszNoteText : "");
    fclose(pFile);
    return SUCCESS_SUCCESS;
}
