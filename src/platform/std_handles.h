#pragma once

// The standard descriptors a program reads and writes, handed to the small
// programs' Run so that a test can call them in-process, and passed on to
// the programs they start, which need descriptors rather than streams.

namespace cadenzor {

struct StdHandles {
    int in = 0;
    int out = 1;
    int err = 2;
};

}  // namespace cadenzor
