/*
 * Checks that a plug-in session is still in order after a hostile call. checkAftermath reads the
 * parameters and the saved state, renders once as the session stands and once after a normal
 * setup, then reads both again. Where the call should have had no effect, it replays the session's
 * ordinary renders in a second session and compares the output and the parameters. Problems go to
 * the CaseContext and the checks carry on, so one case can report several. The session collects
 * its rendered samples in one growing buffer, so the order and length of the renders matter.
 */
#include "Aftermath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Steinberg;

namespace
{
constexpr int32 afterSamples = 2048;

void renderAfter (PluginSession& session, const SessionConfig& config)
{
    session.activate();
    session.renderSine (afterSamples, config.maxBlock);
}

void renderAfterNormalSetup (CaseContext& ctx, PluginSession& session, const SessionConfig& config)
{
    // VST 3 allows setupProcessing only while the component is inactive.
    session.deactivate();
    ctx.expectResult ("setupProcessing afterwards (" + std::to_string (config.sampleRate) + " Hz, " +
                          std::to_string (config.maxBlock) + ")",
                      session.setup (config.sampleRate, config.maxBlock), kResultOk);
    renderAfter (session, config);
}
} // namespace

void checkParameters (CaseContext& ctx, PluginSession& session, const std::string& when)
{
    const auto check = [&] (const std::string& how)
    {
        // Values and parameters are matched by position, so both lists must have the same order.
        const auto values = session.parameterValues();
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!std::isfinite (values[i]) || values[i] < 0.0 || values[i] > 1.0)
                ctx.fail ("parameter '" + titleOf (session.parameters()[i]) + "' reads " +
                          std::to_string (values[i]) + " " + how);
    };
    check (when);
    // The controller can lag behind the processor: bring it up to date from the component's
    // state, as a host does after loading one, and read again.
    session.syncControllerFromComponent();
    check (when + ", the controller brought up to date from the component's state");
}

void checkSavedState (CaseContext& ctx, PluginSession& session, const std::string& when)
{
    // Every quoted text that reads as a whole number must be a finite one.
    const auto bytes = session.savedState();
    // Looks at each quoted text in turn. In value="nan" the text is nan, strtod reads it to its
    // end and the result is not finite, so the check fails; in id="input" strtod stops at the
    // first letter and the text is passed over.
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] != '"')
            continue;
        std::size_t end = i + 1;
        // Gives up after 64 bytes, so that a stray quote in binary data does not pair with one far
        // away; the longest text looked at has 63 characters.
        while (end < bytes.size() && end - i < 64 && bytes[end] != '"')
            ++end;
        if (end >= bytes.size() || bytes[end] != '"')
            continue;
        const std::string text (bytes.data() + i + 1, end - i - 1);
        char* stop = nullptr;
        const double value = std::strtod (text.c_str(), &stop);
        if (!text.empty() && stop == text.c_str() + text.size() && !std::isfinite (value))
            ctx.fail ("the saved state " + when + " holds the value \"" + text + "\"");
        // Continues behind the closing quote, which would otherwise be taken for the opening of
        // the next text.
        i = end;
    }
}

bool sameParameterValues (const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(static_cast<float> (a[i]) == static_cast<float> (b[i])))
            return false;
    return true;
}

void checkFinite (CaseContext& ctx, const std::vector<float>& samples, const std::string& what)
{
    std::size_t bad = 0, first = 0;
    // The counter is raised only for a non-finite sample, so first is set once, at the earliest of
    // them.
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (!std::isfinite (samples[i]) && bad++ == 0)
            first = i;
    if (bad > 0)
        ctx.fail (what + ": " + std::to_string (bad) + " of " + std::to_string (samples.size()) +
                  " samples are not finite, the first at " + std::to_string (first));
}

void checkSameBits (CaseContext& ctx, const std::vector<float>& got, const std::vector<float>& clean,
                    const std::string& what)
{
    if (got.size() != clean.size())
    {
        ctx.fail (what + ": " + std::to_string (got.size()) + " samples, the clean run has " +
                  std::to_string (clean.size()));
        return;
    }
    for (std::size_t i = 0; i < got.size(); ++i)
        if (std::memcmp (&got[i], &clean[i], sizeof (float)) != 0)
        {
            // Samples are interleaved in stereo: index 7 is sample 3 of channel 1.
            ctx.fail (what + ": differs from the clean run from sample " + std::to_string (i / 2) +
                      " (channel " + std::to_string (i % 2) + "): " + std::to_string (got[i]) + " against " +
                      std::to_string (clean[i]));
            return;
        }
}

void checkAftermath (CaseContext& ctx, PluginModule& module, PluginSession& session,
                     const SessionConfig& config, Expect expect)
{
    checkParameters (ctx, session, "after the call");
    checkSavedState (ctx, session, "after the call");

    // Marks where the output so far ends, so that the two renders below can be cut out and checked
    // separately.
    const auto before = session.rendered().size();
    renderAfter (session, config);
    const std::vector<float> goingOn (session.rendered().begin() + static_cast<std::ptrdiff_t> (before),
                                      session.rendered().end());
    checkFinite (ctx, goingOn, "processing on after the call");

    renderAfterNormalSetup (ctx, session, config);
    const std::vector<float> afterSetup (session.rendered().begin() +
                                             static_cast<std::ptrdiff_t> (before + goingOn.size()),
                                         session.rendered().end());
    checkFinite (ctx, afterSetup, "processing after a normal setup");

    checkParameters (ctx, session, "at the end");
    checkSavedState (ctx, session, "at the end");

    if (expect != Expect::sameAsClean)
        return;

    PluginSession clean (module, ctx, config);
    const auto ordinary = session.renders();
    // The last two renders are this check's own.
    for (std::size_t i = 0; i + 2 < ordinary.size(); ++i)
    {
        clean.activate();
        clean.renderSine (ordinary[i].first, ordinary[i].second);
    }
    // The clean session repeats this check's two renders as well, since the comparison covers the
    // whole output and needs equal lengths.
    renderAfter (clean, config);
    renderAfterNormalSetup (ctx, clean, config);
    checkSameBits (ctx, session.rendered(), clean.rendered(), "the output");
    if (!sameParameterValues (session.parameterValues(), clean.parameterValues()))
        ctx.fail ("the parameters differ from a clean run's");
}
