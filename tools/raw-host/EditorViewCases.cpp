// Class 7: the fixed-size editor's view, asked for other sizes and odd scale factors.

#include "CaseTable.h"
#include "HostileCall.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

#include <climits>
#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Owns one editor view and, if the view offers it, its content scale interface, for the length of
// a scope. Copying is deleted because the destructor releases both pointers, and a copy would
// release them a second time.
class EditorView
{
public:
    explicit EditorView (PluginSession& session)
    {
        view = session.controller->createView (ViewType::kEditor);
        if (view == nullptr)
            throw std::runtime_error ("createView (\"editor\") gave no view");
        // The result is not looked at: a view without this interface leaves scale null, which only
        // oddScale treats as an error. The size and null-pointer cases run without it.
        view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scale));
    }

    ~EditorView()
    {
        if (scale != nullptr)
            scale->release();
        view->release();
    }

    EditorView (const EditorView&) = delete;
    EditorView& operator= (const EditorView&) = delete;

    // Goes through expectResult, so a getSize that does not return kResultOk is itself held
    // against the case. The rect starts zeroed, so a call that writes nothing yields {0, 0, 0, 0}
    // and not stray values.
    ViewRect size (CaseContext& ctx) const
    {
        ViewRect rect{};
        ctx.expectResult ("getSize", view->getSize (&rect), kResultOk);
        return rect;
    }

    IPlugView* view = nullptr;
    IPlugViewContentScaleSupport* scale = nullptr;
};

std::string text (const ViewRect& r)
{
    std::string shown = "{";
    const int32 values[] = {r.left, r.top, r.right, r.bottom};
    for (int i = 0; i < 4; ++i)
        shown += std::to_string (values[i]) + (i == 3 ? "}" : ", ");
    return shown;
}

bool same (const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The view is asked for its size before and after onSize, and the two must match. The fixed size
// is thus read from the plug-in and not written down here. The rect is taken by value because
// onSize gets a non-const pointer, so a view that writes to it changes only this copy.
void otherSize (CaseContext& ctx, ViewRect asked)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     EditorView editor (session);
                     const auto fixed = editor.size (ctx);
                     const auto call = "onSize (" + text (asked) + ")";
                     ctx.step (call);
                     tresult result = kResultOk;
                     std::chrono::steady_clock::duration took{};
                     {
                         // The inner scope keeps the deadline to the onSize call alone; the
                         // getSize calls and the checks run outside it. There are two limits: one
                         // second for the guard, and the stricter 50 ms below, which can only be
                         // checked once the call has returned.
                         Deadline deadline (std::chrono::seconds (1), call);
                         const auto start = std::chrono::steady_clock::now();
                         result = editor.view->onSize (&asked);
                         took = std::chrono::steady_clock::now() - start;
                     }
                     ctx.expectResult (call, result, kResultFalse);
                     // The duration is converted to fractional milliseconds, so nothing is rounded
                     // before the comparison: 49.9 ms passes and exactly 50.0 ms fails.
                     const auto ms = std::chrono::duration<double, std::milli> (took).count();
                     if (ms >= 50.0)
                         ctx.fail ("it took " + std::to_string (ms) + " ms");
                     const auto after = editor.size (ctx);
                     if (!same (after, fixed))
                         ctx.fail ("getSize reports " + text (after) + ", the fixed size is " + text (fixed));
                 });
}

// Picks the method that nullRect calls. Both conditional chains there treat any value besides
// onSize and getSize as checkSizeConstraint, so a new enumerator needs a branch in each of them.
enum class NullCall
{
    onSize,
    getSize,
    checkSizeConstraint
};

void nullRect (CaseContext& ctx, NullCall which)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     EditorView editor (session);
                     const auto fixed = editor.size (ctx);
                     const char* name = which == NullCall::onSize    ? "onSize (nullptr)"
                                        : which == NullCall::getSize ? "getSize (nullptr)"
                                                                     : "checkSizeConstraint (nullptr)";
                     ctx.step (name);
                     const auto result = which == NullCall::onSize ? editor.view->onSize (nullptr)
                                         : which == NullCall::getSize
                                             ? editor.view->getSize (nullptr)
                                             : editor.view->checkSizeConstraint (nullptr);
                     ctx.expectResult (name, result, kInvalidArgument);
                     // The size is read again with a proper rect, to show that the refused call
                     // left the view's state alone and that the view still answers.
                     if (!same (editor.size (ctx), fixed))
                         ctx.fail ("the view's size changed");
                 });
}

// Follows the same sequence as hostileCall but spells it out, because a clean view has to be
// measured first in the same loaded module. The size at 1.5 from that view is the reference for
// the view that was first given the odd factor.
void oddScale (CaseContext& ctx, float factor, const std::string& shown)
{
    PluginModule module (ctx.libraryPath());
    ViewRect scaledClean{};
    {
        PluginSession clean (module, ctx);
        EditorView editor (clean);
        if (editor.scale == nullptr)
            throw std::runtime_error ("the view has no IPlugViewContentScaleSupport");
        editor.scale->setContentScaleFactor (1.5f);
        // Taken from the plug-in and not computed from the fixed size, so the case does not depend
        // on how the plug-in rounds a scaled width or height.
        scaledClean = editor.size (ctx);
    }

    SessionConfig config;
    PluginSession session (module, ctx, config);
    {
        // The scope releases the view before checkAftermath goes on to use the session.
        EditorView editor (session);
        if (editor.scale == nullptr)
            throw std::runtime_error ("the view has no IPlugViewContentScaleSupport");
        const auto fixed = editor.size (ctx);
        const auto call = "setContentScaleFactor (" + shown + ")";
        ctx.step (call);
        ctx.expectResult (call, editor.scale->setContentScaleFactor (factor), kInvalidArgument);
        // A refused factor must also have no effect: returning kInvalidArgument but resizing
        // anyway fails here.
        const auto after = editor.size (ctx);
        if (!same (after, fixed))
            ctx.fail ("getSize then reports " + text (after) + ", before it was " + text (fixed));
        // This result matters beside the size comparison below: if both views refused 1.5 and kept
        // their size, the two sizes would still agree, and only this check would show it.
        ctx.expectResult ("setContentScaleFactor (1.5) after it", editor.scale->setContentScaleFactor (1.5f),
                          kResultOk);
        const auto scaled = editor.size (ctx);
        if (!same (scaled, scaledClean))
            ctx.fail ("after a factor of 1.5 getSize reports " + text (scaled) + ", a clean view " +
                      text (scaledClean));
    }
    checkAftermath (ctx, module, session, config, Expect::sameAsClean);
}
} // namespace

void addEditorViewCases (CaseList& cases)
{
    const std::string group = "7 editor view";
    const std::string refused = "kResultFalse within 50 ms, getSize still the fixed size";
    // The extremes aim at the width and height arithmetic. From INT_MIN to INT_MAX, right - left
    // is 4294967295, which does not fit in 32 bits, while 0 to INT_MAX still does. The inverted
    // rect gives a width of 0 - 800 = -800 with no negative coordinate in it.
    const std::pair<ViewRect, const char*> sizes[] = {
        {{0, 0, 100000, 100000}, "100000 x 100000"},
        {{0, 0, INT_MAX, INT_MAX}, "INT_MAX x INT_MAX"},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, "from INT_MIN to INT_MAX"},
        {{0, 0, -640, -480}, "negative"},
        {{800, 600, 0, 0}, "inverted"},
    };
    // The init capture copies the rect into the case, since the array is gone once this function
    // returns and the case may run later.
    for (const auto& [rect, name] : sizes)
        cases.push_back ({group, std::string ("onSize ") + name, refused,
                          [rect = rect] (CaseContext& ctx) { otherSize (ctx, rect); }});

    cases.push_back ({group, "onSize (nullptr)", "kInvalidArgument",
                      [] (CaseContext& ctx) { nullRect (ctx, NullCall::onSize); }});
    cases.push_back ({group, "getSize (nullptr)", "kInvalidArgument",
                      [] (CaseContext& ctx) { nullRect (ctx, NullCall::getSize); }});
    cases.push_back ({group, "checkSizeConstraint (nullptr)", "kInvalidArgument",
                      [] (CaseContext& ctx) { nullRect (ctx, NullCall::checkSizeConstraint); }});

    const std::string ignored = "kInvalidArgument, ignored, a later 1.5 applies as on a clean view";
    // NaN needs its own entry because every ordered comparison with it is false: a test such as
    // "factor <= 0 or factor > 8" lets it through. The value 9 lies just above the upper limit,
    // 1e9 far above it.
    const std::pair<float, const char*> factors[] = {
        {0.0f, "0"},
        {-1.0f, "-1"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {9.0f, "9, above the largest of 8"},
        {1e9f, "1e9"},
    };
    // The label is passed along with the factor, so the step text inside the case reads the same
    // as the case name, for example "NaN", whatever the library would print for the number.
    for (const auto& [factor, name] : factors)
        cases.push_back ({group, std::string ("setContentScaleFactor (") + name + ")", ignored,
                          [factor = factor, name = std::string (name)] (CaseContext& ctx)
                          { oddScale (ctx, factor, name); }});
}
