// vela_raw_host: a VST3 host of our own that speaks only the raw SDK interfaces to the built
// bundle, as a careless host might: huge or negative sizes, NaN values, misreporting streams,
// indices out of range, absurd view sizes and bus arrangements. Each row of the table makes one
// such call in a child process of its own and then checks that the plug-in still works.
//
//   vela_raw_host <bundle folder or its library> [--only TEXT]... [--jobs N] [--time-limit SECONDS] [--list]

#include "CaseRunner.h"
#include "PluginModule.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VELA_RAW_HOST_SANITIZED 1
// A case that asks for an absurd allocation stops with the sanitizer's report instead of taking
// the machine's memory; nothing a sound call does needs half a gigabyte at once.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=512:allocator_may_return_null=0";
}
#endif

namespace
{
int usage()
{
    std::fprintf (stderr, "usage: vela_raw_host <bundle folder or its library> [--only TEXT]... [--jobs N] "
                          "[--time-limit SECONDS] [--list]\n");
    return 2;
}

bool selected (const Case& c, const std::vector<std::string>& only)
{
    if (only.empty())
        return true;
    const auto text = "[" + c.group + "] " + c.name;
    for (const auto& part : only)
        if (text.find (part) != std::string::npos)
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    std::string path;
    std::vector<std::string> only;
    bool list = false;
    RunOptions options;
    options.jobs = static_cast<int> (std::min<long> (4, std::max<long> (1, sysconf (_SC_NPROCESSORS_ONLN))));
#if VELA_RAW_HOST_SANITIZED
    options.timeLimit = std::chrono::seconds (120);
#else
    options.timeLimit = std::chrono::seconds (20);
#endif

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--only" && hasValue)
            only.emplace_back (argv[++i]);
        else if (arg == "--jobs" && hasValue)
            options.jobs = std::atoi (argv[++i]);
        else if (arg == "--time-limit" && hasValue)
            options.timeLimit =
                std::chrono::milliseconds (static_cast<long long> (std::atof (argv[++i]) * 1000.0));
        else if (arg == "--list")
            list = true;
        else if (!arg.empty() && arg[0] != '-' && path.empty())
            path = arg;
        else
            return usage();
    }
    if (path.empty() && !list)
        return usage();

    CaseList cases;
    for (auto& c : allCases())
        if (selected (c, only))
            cases.push_back (std::move (c));

    if (list)
    {
        for (const auto& c : cases)
            std::printf ("[%s] %s: %s\n", c.group.c_str(), c.name.c_str(), c.expected.c_str());
        return 0;
    }
    if (cases.empty())
    {
        std::fprintf (stderr, "no case matches\n");
        return 2;
    }

    const auto library = libraryInBundle (path);
    if (access (library.c_str(), R_OK) != 0)
    {
        std::fprintf (stderr, "cannot read %s\n", library.c_str());
        return 2;
    }
    return runCases (cases, library, options) == 0 ? 0 : 1;
}
