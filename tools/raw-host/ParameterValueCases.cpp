// Class 3: non-finite parameter values, from the controller, from a parameter-change queue and
// from text.

#include "CaseTable.h"
#include "HostileCall.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Gives a reference into the session's own parameter list, so it must not be kept beyond the
// session. A plug-in without a bypass parameter ends the case with an exception instead of quietly
// testing another parameter.
const ParameterInfo& target (PluginSession& session, bool bypass)
{
    if (!bypass)
        return session.realParameter();
    if (const auto* info = session.bypassParameter())
        return *info;
    throw std::runtime_error ("the plug-in has no bypass parameter");
}

// Compares bytes because NaN is unequal even to itself under ==: a NaN that replaces 0.5 is seen
// as a change, while the same NaN read twice is not. By the same rule 0.0 and -0.0 count as
// different.
bool sameValue (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (double)) == 0;
}

void nanFromController (CaseContext& ctx, bool bypass)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     const auto& info = target (session, bypass);
                     const auto before = session.controller->getParamNormalized (info.id);
                     ctx.step ("setParamNormalized ('" + titleOf (info) + "', NaN)");
                     ctx.expectResult ("setParamNormalized ('" + titleOf (info) + "', NaN)",
                                       session.controller->setParamNormalized (info.id, nan),
                                       kInvalidArgument);
                     // Read back whatever the call returned, since a controller could answer
                     // kInvalidArgument and still have stored the value.
                     const auto after = session.controller->getParamNormalized (info.id);
                     if (!sameValue (before, after))
                         ctx.fail ("the controller reads " + std::to_string (after) + " back, it was " +
                                   std::to_string (before));
                 });
}

// Sends the NaN through the processor instead of the controller: one point at offset 0 of a single
// 512-sample block. renderSine itself reports a process result other than kResultOk, so only the
// controller's value is checked here.
void nanFromQueue (CaseContext& ctx, bool bypass)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     const auto& info = target (session, bypass);
                     const auto before = session.controller->getParamNormalized (info.id);
                     auto* changes = new ParameterChanges;
                     changes->add (info.id, 0, nan);
                     ctx.step ("process with a NaN point for '" + titleOf (info) + "'");
                     session.renderSine (512, 512, changes);
                     // The object is reference counted, hence release instead of delete. It has to
                     // outlive the render, which passes the bare pointer on to process.
                     changes->release();
                     // The controller hears of the processor's changes on the plug-in's message
                     // thread: give it time to.
                     auto after = session.controller->getParamNormalized (info.id);
                     // At most 50 waits of 10 ms, about half a second. A changed value ends the
                     // loop early; an unchanged one uses up the whole wait, as only the elapsed
                     // time can show that no change arrived.
                     for (int i = 0; i < 50 && sameValue (before, after); ++i)
                     {
                         std::this_thread::sleep_for (std::chrono::milliseconds (10));
                         after = session.controller->getParamNormalized (info.id);
                     }
                     if (!sameValue (before, after))
                         ctx.fail ("the controller reads " + std::to_string (after) + " back, it was " +
                                   std::to_string (before));
                 });
}

void textRefused (CaseContext& ctx, const std::u16string& text, const std::string& shown)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     const auto& info = session.realParameter();
                     // The call takes a pointer to non-const characters, so it gets a private copy
                     // and the text held by the case stays as it is.
                     std::u16string copy = text;
                     ParamValue value = 0.25;
                     ctx.step ("getParamValueByString ('" + titleOf (info) + "', " + shown + ")");
                     const auto result = session.controller->getParamValueByString (
                         info.id, reinterpret_cast<TChar*> (copy.data()), value);
                     // When the refusal came as expected, value has no meaning and is not looked
                     // at. Otherwise the value is reported too; a 0.25 there is the number it was
                     // preset to.
                     if (ctx.expectResult ("getParamValueByString (" + shown + ")", result, kResultFalse))
                         return;
                     ctx.fail ("it gave the value " + std::to_string (value));
                 });
}

// Here the value may be accepted, so the call's result is not checked, only what reads back. The
// expectation is finiteOutput and not sameAsClean because a clamped value, such as 1 for 2, can
// really change the sound.
void clampedFromController (CaseContext& ctx, double value, const std::string& shown)
{
    hostileCall (ctx, Expect::finiteOutput,
                 [&] (PluginSession& session)
                 {
                     const auto& info = session.realParameter();
                     ctx.step ("setParamNormalized ('" + titleOf (info) + "', " + shown + ")");
                     session.controller->setParamNormalized (info.id, value);
                     const auto after = session.controller->getParamNormalized (info.id);
                     // Written as a negated range test so that NaN fails as well: both comparisons
                     // are false for it, which makes the whole condition true. The form after <
                     // 0.0 || after > 1.0 would let NaN pass.
                     if (!(after >= 0.0 && after <= 1.0))
                         ctx.fail ("the controller reads " + std::to_string (after) + " back");
                 });
}

// Widens each char to one UTF-16 unit, which is right only for codes below 128.
std::u16string ascii (const std::string& text)
{
    return std::u16string (text.begin(), text.end());
}
} // namespace

void addParameterValueCases (CaseList& cases)
{
    const std::string group = "3 parameter values";
    const std::string refused = "kInvalidArgument, value unchanged, no \"nan\" saved";
    cases.push_back ({group, "setParamNormalized (real parameter, NaN)", refused,
                      [] (CaseContext& ctx) { nanFromController (ctx, false); }});
    cases.push_back ({group, "setParamNormalized (Bypass, NaN)", refused,
                      [] (CaseContext& ctx) { nanFromController (ctx, true); }});

    const std::string ignored = "kResultOk, the point ignored, audio as without it";
    cases.push_back ({group, "process with a NaN point for a real parameter", ignored,
                      [] (CaseContext& ctx) { nanFromQueue (ctx, false); }});
    cases.push_back ({group, "process with a NaN point for Bypass", ignored,
                      [] (CaseContext& ctx) { nanFromQueue (ctx, true); }});

    const std::string noValue = "kResultFalse";
    // "1e999" looks finite but lies beyond the largest double, about 1.8e308, so a parser can turn
    // it into infinity. Capturing the bare pointer is enough, because string literals live as long
    // as the program.
    for (const char* text : {"nan", "inf", "-inf", "1e999"})
        cases.push_back ({group, std::string ("getParamValueByString \"") + text + "\"", noValue,
                          [text] (CaseContext& ctx)
                          { textRefused (ctx, ascii (text), std::string ("\"") + text + "\""); }});
    // The string has 1 << 20 = 1,048,576 digits. It is built inside the lambda, so the memory is
    // taken only when the case runs and not while the list is filled.
    cases.push_back ({group, "getParamValueByString with 1 MB of digits", noValue, [] (CaseContext& ctx) {
                          textRefused (ctx, std::u16string (1 << 20, u'9'), "1 MB of digits");
                      }});
    cases.push_back (
        {group, "getParamValueByString \"1e\" and 1 MB of exponent digits", noValue, [] (CaseContext& ctx) {
             textRefused (ctx, u"1e" + std::u16string (1 << 20, u'9'), "\"1e\" and 1 MB of digits");
         }});

    // The init-captures copy both parts, since structured bindings cannot be captured by plain
    // name before C++20. These four go under "holds", apart from the group used above.
    for (const auto& [value, text] :
         {std::pair{inf, "+inf"}, std::pair{-inf, "-inf"}, std::pair{2.0, "2"}, std::pair{-1.0, "-1"}})
        cases.push_back ({"holds", std::string ("setParamNormalized (real parameter, ") + text + ")",
                          "clamped, reads back finite in [0, 1]",
                          [value = value, text = std::string (text)] (CaseContext& ctx)
                          { clampedFromController (ctx, value, text); }});
}
