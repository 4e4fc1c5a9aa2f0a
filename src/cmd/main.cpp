// cadenzor-cmd SCRIPT: runs a batch file (go.bat, help.bat) on POSIX systems.
// SCRIPT may be a POSIX path or a Windows path on drive Z:. --trace shows
// each program's real argument list before it starts; --jobs N runs the
// file blocks of a job script N at a time (job_run.h).

#include "cmd/run.h"

int main(int argc, char** argv) { return cadenzor::cmd::Run({argv + 1, argv + argc}, {}); }
