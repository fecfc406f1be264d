// What a test program does when it crashes: it writes a short report (the
// exception and the code addresses of the stack as module+offset) to the
// standard error and ends itself at once with the exception code as its exit
// status. Left to Wine's debugger instead, the program is killed from outside
// after the debugger's report, and under Wine 8.0 such a killed program
// exits with status 0 once any of its threads has ended before: Wine counts
// live threads to find the one whose end ends the process with the killed
// process's status, but a thread that ends normally is never taken off that
// count, so no thread reaches zero and the last one leaves by pthread_exit,
// which ends the process with status 0.
// A trap (illegal instruction) is reported and ends the program even where a
// handler would have caught it.
#pragma once

void InstallCrashReport();
