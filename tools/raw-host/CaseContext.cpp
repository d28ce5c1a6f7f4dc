/*
 * Reports a case's progress and failures from inside its child process, and ends that process when
 * a guarded call takes too long. Text is flushed at once so that it survives a crash, while the
 * failure count later decides the child's exit status.
 */
#include "CaseContext.h"

#include <cstdio>
#include <unistd.h>

using namespace Steinberg;

void CaseContext::fail (const std::string& what)
{
    ++failed;
    std::printf ("  - %s\n", what.c_str());
    std::fflush (stdout);
}

void CaseContext::step (const std::string& what)
{
    std::printf ("    calling %s\n", what.c_str());
    std::fflush (stdout);
}

bool CaseContext::expectResult (const std::string& call, tresult got, tresult want)
{
    if (got == want)
        return true;
    fail (call + " gave " + resultName (got) + ", expected " + resultName (want));
    return false;
}

std::string resultName (tresult result)
{
    switch (result)
    {
        case kResultOk:
            return "kResultOk";
        case kResultFalse:
            return "kResultFalse";
        case kInvalidArgument:
            return "kInvalidArgument";
        case kNotImplemented:
            return "kNotImplemented";
        case kInternalError:
            return "kInternalError";
        case kNotInitialized:
            return "kNotInitialized";
        case kOutOfMemory:
            return "kOutOfMemory";
        case kNoInterface:
            return "kNoInterface";
        default:
            return "result " + std::to_string (result);
    }
}

// The watcher uses the mutex, the condition and the flag from its first moment, so it must stay
// the last member declared in the class.
Deadline::Deadline (std::chrono::milliseconds limit, std::string call)
    : watcher (
          [this, limit, call = std::move (call)]
          {
              std::unique_lock<std::mutex> lock (mutex);
              // The predicate covers spurious wake-ups and a destructor that finished before this
              // wait began.
              if (done.wait_for (lock, limit, [this] { return finished; }))
                  return;
              std::printf ("  - %s had not returned after %lld ms\n", call.c_str(),
                           static_cast<long long> (limit.count()));
              std::fflush (stdout);
              // Ends the whole process from this thread, since the guarded call may never give its
              // own thread back.
              _exit (CaseContext::kExitDeadline);
          })
{
}

Deadline::~Deadline()
{
    {
        std::lock_guard<std::mutex> lock (mutex);
        finished = true;
    }
    done.notify_one();
    // Joined before the members the watcher uses are destroyed.
    watcher.join();
}
