#pragma once

#include "CaseTable.h"

#include <chrono>
#include <string>

struct RunOptions
{
    int jobs = 4;                          // cases running at once, each in its own child
    std::chrono::milliseconds timeLimit{}; // for a case without its own
};

// Runs each case in a forked child with a time limit, so that a crash, a hang, an escaped
// exception or a sanitizer stop of one is reported (its name, signal or exit status, and time)
// and the rest still run. Prints one line per case in table order, the output of each failed
// case under it, then "N passed, N failed". Gives the number failed.
int runCases (const CaseList& cases, const std::string& libraryPath, const RunOptions& options);
