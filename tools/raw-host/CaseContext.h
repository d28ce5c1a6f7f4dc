#pragma once

#include "pluginterfaces/base/funknown.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// What a case reports with, inside its child process. Failures are printed at once (and
// flushed), so the lines before a crash survive it; the child's exit status carries the verdict.
class CaseContext
{
public:
    static constexpr int kExitFailed = 10;
    static constexpr int kExitException = 3;
    static constexpr int kExitReadWithoutEnd = 42;
    static constexpr int kExitDeadline = 43;

    explicit CaseContext (std::string libraryPath) : library (std::move (libraryPath)) {}

    const std::string& libraryPath() const { return library; }

    void fail (const std::string& what);
    // Notes what is about to be called, so that a crash in it is seen in the case's output.
    void step (const std::string& what);
    // True when got is want; otherwise a failure naming the call.
    bool expectResult (const std::string& call, Steinberg::tresult got, Steinberg::tresult want);

    int failures() const { return failed; }

private:
    std::string library;
    int failed = 0;
};

std::string resultName (Steinberg::tresult result);

// Ends the case (exit status kExitDeadline) if it is still in scope after the given time: for
// calls that must return at once, and would otherwise hold the case until its time limit.
class Deadline
{
public:
    Deadline (std::chrono::milliseconds limit, std::string call);
    ~Deadline();

    Deadline (const Deadline&) = delete;
    Deadline& operator= (const Deadline&) = delete;

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread watcher;
};
