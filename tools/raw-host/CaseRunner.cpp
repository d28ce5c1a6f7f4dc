/*
 * Runs the table's cases in forked children, up to a set number at once, and judges each by how
 * its child ends. A child sends stdout and stderr into a pipe, runs its case and leaves with a
 * status code. The parent loops: it starts children, collects their output, kills those past their
 * limit, reaps the finished ones and prints outcomes in table order. Outcomes are stored by table
 * index, since children may finish in any order.
 */
#include "CaseRunner.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
#define VELA_RAW_HOST_SANITIZED 1
#endif

namespace
{
using Clock = std::chrono::steady_clock;

struct Outcome
{
    bool finished = false;
    bool passed = false;
    std::string verdict;
    double seconds = 0.0;
    std::string output;
};

// A child not yet reaped. The parent owns fd, the read end of its pipe, and closes it after the
// last drain.
struct Running
{
    std::size_t index = 0;
    pid_t pid = -1;
    int fd = -1;
    Clock::time_point start;
    std::chrono::milliseconds limit{};
    bool killed = false;
};

[[noreturn]] void runChild (const Case& c, const std::string& libraryPath, int outputFd)
{
    dup2 (outputFd, STDOUT_FILENO);
    dup2 (outputFd, STDERR_FILENO);
    close (outputFd);
    // A pipe would make stdout fully buffered; line buffering lets complete lines printed by a
    // case or the plug-in get out before a crash.
    setvbuf (stdout, nullptr, _IOLBF, 0);

#if !VELA_RAW_HOST_SANITIZED
    // A case that asks for absurd amounts of memory gets an allocation failure, not the machine's
    // memory. (The sanitizers reserve their shadow memory up front and cannot work under a limit;
    // there the allocator's own largest-allocation option does this.)
    rlimit limit{};
    // 16 shifted by 30 is 17179869184 bytes, or 16 GiB. It must be an rlim_t before the shift, as
    // a 32-bit int would overflow.
    limit.rlim_cur = limit.rlim_max = rlim_t{16} << 30;
    setrlimit (RLIMIT_AS, &limit);
#endif

    int status = 0;
    {
        CaseContext ctx (libraryPath);
        try
        {
            c.run (ctx);
            status = ctx.failures() == 0 ? 0 : CaseContext::kExitFailed;
        }
        catch (const std::exception& e)
        {
            std::printf ("  - a C++ exception escaped: %s\n", e.what());
            status = CaseContext::kExitException;
        }
        catch (...)
        {
            std::printf ("  - a C++ exception of unknown type escaped\n");
            status = CaseContext::kExitException;
        }
    }
    // No exit handlers: JUCE's singletons and threads of a half-broken plug-in are not this
    // case's verdict.
    std::fflush (stdout);
    std::fflush (stderr);
    _exit (status);
}

std::string describeExit (int status, bool killed, std::chrono::milliseconds limit)
{
    // Asked first, because a child killed for its time would otherwise read as a plain death by
    // signal. A limit of 1500 ms prints as 1.50 s, being the first four characters of 1.500000.
    if (killed)
        return "time limit of " +
               std::to_string (static_cast<double> (limit.count()) / 1000.0).substr (0, 4) +
               " s passed (hang?)";
    if (WIFSIGNALED (status))
    {
        const int sig = WTERMSIG (status);
        return std::string ("killed by signal ") + std::to_string (sig) + " (" + strsignal (sig) + ")";
    }
    const int code = WEXITSTATUS (status);
    switch (code)
    {
        case 0:
            return "";
        case CaseContext::kExitFailed:
            return "checks failed";
        case CaseContext::kExitException:
            return "a C++ exception escaped";
        case CaseContext::kExitReadWithoutEnd:
            return "stream read without end";
        case CaseContext::kExitDeadline:
            return "a call that must return at once did not";
        case 1:
            return "exit status 1 (as after a sanitizer's report)";
        default:
            return "exit status " + std::to_string (code);
    }
}

void printOutcome (const Case& c, const Outcome& outcome)
{
    char seconds[32];
    std::snprintf (seconds, sizeof (seconds), "%.2f s", outcome.seconds);
    std::printf ("%s [%s] %s: %s (%s%s%s)\n", outcome.passed ? "ok  " : "FAIL", c.group.c_str(),
                 c.name.c_str(), c.expected.c_str(), outcome.passed ? "" : outcome.verdict.c_str(),
                 outcome.passed ? "" : ", ", seconds);
    if (outcome.passed)
        return;
    std::istringstream lines (outcome.output);
    std::string line;
    int shown = 0, hidden = 0;
    while (std::getline (lines, line))
    {
        // Keeps a flood of output readable: of 150 lines, 120 are shown and the rest become "...
        // 30 more lines".
        if (shown < 120)
        {
            std::printf ("      | %s\n", line.c_str());
            ++shown;
        }
        else
            ++hidden;
    }
    if (hidden > 0)
        std::printf ("      | ... %d more lines\n", hidden);
}

// Reads until end of file or, on a non-blocking descriptor, until nothing is waiting. An
// interrupted read is tried again.
void drain (int fd, std::string& into)
{
    char buffer[4096];
    for (;;)
    {
        const auto got = read (fd, buffer, sizeof (buffer));
        if (got > 0)
            into.append (buffer, static_cast<std::size_t> (got));
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}
} // namespace

int runCases (const CaseList& cases, const std::string& libraryPath, const RunOptions& options)
{
    std::vector<Outcome> outcomes (cases.size());
    std::vector<Running> running;
    std::size_t next = 0, printed = 0;
    int passed = 0, failed = 0;
    // Text still buffered at a fork would be copied into the child and come out again in that
    // case's output.
    std::fflush (stdout);

    while (printed < cases.size())
    {
        // At least one slot, even for a jobs value of 0 or less; with none, no case would start
        // and the outer loop would never end.
        while (next < cases.size() && static_cast<int> (running.size()) < std::max (1, options.jobs))
        {
            int fds[2];
            if (pipe (fds) != 0)
            {
                std::perror ("pipe");
                return static_cast<int> (cases.size());
            }
            const pid_t pid = fork();
            if (pid == 0)
            {
                close (fds[0]);
                // The child inherits the read ends of its siblings' pipes and has no use for them.
                for (const auto& r : running)
                    close (r.fd);
                runChild (cases[next], libraryPath, fds[1]);
            }
            // Closed before the next fork, so no later child inherits this write end and holds off
            // the end of file.
            close (fds[1]);
            // Non-blocking, so that draining one quiet child does not stall the loop for the
            // others.
            fcntl (fds[0], F_SETFL, fcntl (fds[0], F_GETFL) | O_NONBLOCK);
            Running r;
            r.index = next;
            r.pid = pid;
            r.fd = fds[0];
            r.start = Clock::now();
            // With neither limit set this is 0, and the child is killed at the first check, so
            // callers must give RunOptions a limit.
            r.limit = cases[next].timeLimit.count() > 0 ? cases[next].timeLimit : options.timeLimit;
            running.push_back (r);
            ++next;
        }

        // Rebuilt on each turn so that polls[i] belongs to running[i]; the loop below relies on it
        // and erases from both together.
        std::vector<pollfd> polls;
        for (const auto& r : running)
            polls.push_back ({r.fd, POLLIN, 0});
        // Waits at most 10 ms, so limits and exits are noticed even when no child writes anything.
        poll (polls.data(), polls.size(), 10);

        for (std::size_t i = 0; i < running.size();)
        {
            auto& r = running[i];
            auto& outcome = outcomes[r.index];
            // Drained while the child still runs; a full pipe would block its writes and make it
            // look like a hang.
            if ((polls[i].revents & (POLLIN | POLLHUP)) != 0)
                drain (r.fd, outcome.output);
            const auto elapsed = Clock::now() - r.start;
            if (!r.killed && elapsed > r.limit)
            {
                kill (r.pid, SIGKILL);
                r.killed = true;
            }
            int status = 0;
            // After the kill it waits for the child to go; otherwise it only looks.
            if (waitpid (r.pid, &status, r.killed ? 0 : WNOHANG) == r.pid)
            {
                // Back to blocking, so the last drain takes what is left and stops at end of file.
                fcntl (r.fd, F_SETFL, fcntl (r.fd, F_GETFL) & ~O_NONBLOCK);
                drain (r.fd, outcome.output);
                close (r.fd);
                outcome.finished = true;
                outcome.seconds = std::chrono::duration<double> (Clock::now() - r.start).count();
                outcome.verdict = describeExit (status, r.killed, r.limit);
                // A killed case fails even if its child managed to exit with 0 just before the
                // signal.
                outcome.passed = !r.killed && WIFEXITED (status) && WEXITSTATUS (status) == 0;
                running.erase (running.begin() + static_cast<std::ptrdiff_t> (i));
                polls.erase (polls.begin() + static_cast<std::ptrdiff_t> (i));
                // No step forward: the erase moved the next entry into slot i, and r no longer
                // refers to this child.
                continue;
            }
            ++i;
        }

        // Holds results back to keep table order: if case 0 is still running, finished cases 1 and
        // 2 wait for it.
        while (printed < cases.size() && outcomes[printed].finished)
        {
            printOutcome (cases[printed], outcomes[printed]);
            (outcomes[printed].passed ? passed : failed)++;
            ++printed;
            std::fflush (stdout);
        }
    }

    std::printf ("%d passed, %d failed\n", passed, failed);
    std::fflush (stdout);
    return failed;
}
