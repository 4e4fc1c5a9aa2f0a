#pragma once

// <windows.h> for the Win32 platform's sources. Several of its names are
// macros that would rename the platform interface's members of the same name
// (GetTempPath becomes GetTempPathA, ...); they are removed here, and the
// sources call the ANSI functions by their full names.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef GetPrivateProfileString
#undef WritePrivateProfileString
#undef GetTempPath
