// Class 5: indices out of range for the parameter list, the program list and the units.

#include "CaseTable.h"
#include "HostileCall.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <climits>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The component and the controller are each asked for IUnitInfo, so both implementations get the
// same bad indices.
enum class Side
{
    component,
    controller
};

// The caller owns the returned reference and has to release it, as each case does at its end. A
// missing interface is thrown as an error, so the cases never have to test for null.
IUnitInfo* unitInfoOf (PluginSession& session, Side side)
{
    IUnitInfo* info = nullptr;
    // Both branches are cast to FUnknown*, since a conditional expression needs one common type
    // and the two interfaces are unrelated beyond that base.
    FUnknown* object = side == Side::component ? static_cast<FUnknown*> (session.component)
                                               : static_cast<FUnknown*> (session.controller);
    if (object->queryInterface (IUnitInfo::iid, reinterpret_cast<void**> (&info)) != kResultOk ||
        info == nullptr)
        throw std::runtime_error ("no IUnitInfo");
    return info;
}

std::string sideName (Side side)
{
    return side == Side::component ? "component" : "controller";
}

// An index of -2 stands for "the count" (one past the last).
std::string indexText (int32 index)
{
    // The names keep the case titles readable, and "count" is printed for -2 because the real
    // number is known only once a session exists.
    if (index == INT_MIN)
        return "INT_MIN";
    if (index == INT_MAX)
        return "INT_MAX";
    if (index == -2)
        return "count";
    return std::to_string (index);
}

// Calls the controller with one bad index and expects kResultFalse. With 5 parameters the "count"
// index becomes 5, one past the last valid index 4, which is what a <= in place of a < would let
// through.
void parameterInfo (CaseContext& ctx, int32 index)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     const auto at = index == -2 ? session.controller->getParameterCount() : index;
                     ParameterInfo info;
                     // Fills the struct with a non-zero pattern, so the plug-in is not handed a
                     // conveniently cleared one. Nothing reads it after the call.
                     std::memset (static_cast<void*> (&info), 0xA5, sizeof (info));
                     const auto call = "getParameterInfo (" + indexText (index) + ")";
                     ctx.step (call);
                     ctx.expectResult (call, session.controller->getParameterInfo (at, info), kResultFalse);
                 });
}

void programName (CaseContext& ctx, Side side, int32 index)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     auto* units = unitInfoOf (session, side);
                     ProgramListInfo list{};
                     // These defaults stand when the plug-in has no program list or will not
                     // describe its first one. The call is still made, with kNoProgramListId and,
                     // for "count", index 0, and kResultFalse is still expected.
                     ProgramListID listId = kNoProgramListId;
                     int32 count = 0;
                     if (units->getProgramListCount() > 0 && units->getProgramListInfo (0, list) == kResultOk)
                     {
                         listId = list.id;
                         count = list.programCount;
                     }
                     const auto at = index == -2 ? count : index;
                     String128 name{};
                     const auto call = sideName (side) + " getProgramName (list, " + indexText (index) + ")";
                     ctx.step (call);
                     ctx.expectResult (call, units->getProgramName (listId, at, name), kResultFalse);
                     units->release();
                 });
}

// Index 0 is valid for a list that has programs, so the null name is the one thing wrong with the
// call. Without a list the id is kNoProgramListId and the expected result is still
// kInvalidArgument, which means the name has to be checked before the list is looked up.
void programNameIntoNull (CaseContext& ctx, Side side)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     auto* units = unitInfoOf (session, side);
                     ProgramListInfo list{};
                     const auto listId = units->getProgramListInfo (0, list) == kResultOk
                                             ? list.id
                                             : ProgramListID{kNoProgramListId};
                     const auto call = sideName (side) + " getProgramName (list, 0, nullptr)";
                     ctx.step (call);
                     ctx.expectResult (call, units->getProgramName (listId, 0, nullptr), kInvalidArgument);
                     units->release();
                 });
}

// Tries several indices on one session, so a later index also shows that the earlier ones did no
// harm. The vector may be a temporary of the caller: hostileCall runs the lambda before it
// returns, so the reference stays valid.
void unitInfo (CaseContext& ctx, Side side, const std::vector<int32>& indices)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     auto* units = unitInfoOf (session, side);
                     for (const auto index : indices)
                     {
                         // Resolved anew for each index, so "count" is the number of units at that
                         // moment: with one unit it becomes 1, where only 0 is valid.
                         const auto at = index == -2 ? units->getUnitCount() : index;
                         UnitInfo info{};
                         const auto call = sideName (side) + " getUnitInfo (" + indexText (index) + ")";
                         ctx.step (call);
                         ctx.expectResult (call, units->getUnitInfo (at, info), kResultFalse);
                     }
                     units->release();
                 });
}

// Runs the four bad indices in one session. If the plug-in has no program lists, "count" becomes
// 0, which is then out of range as well.
void programListInfo (CaseContext& ctx, Side side)
{
    hostileCall (ctx, Expect::sameAsClean,
                 [&] (PluginSession& session)
                 {
                     auto* units = unitInfoOf (session, side);
                     for (const int32 index : {-1, -2, INT_MIN, INT_MAX})
                     {
                         const auto at = index == -2 ? units->getProgramListCount() : index;
                         ProgramListInfo info{};
                         const auto call =
                             sideName (side) + " getProgramListInfo (" + indexText (index) + ")";
                         ctx.step (call);
                         ctx.expectResult (call, units->getProgramListInfo (at, info), kResultFalse);
                     }
                     units->release();
                 });
}
} // namespace

// Registers four parameter cases for the controller and seven unit cases for each side, 18 in all.
// The lambdas capture side and index by value, because the loop variables are gone by the time a
// case runs.
void addIndexCases (CaseList& cases)
{
    const std::string group = "5 indices";
    for (const int32 index : {-1, -2, INT_MAX, INT_MIN})
        cases.push_back ({group, "getParameterInfo (" + indexText (index) + ")", "kResultFalse, no exception",
                          [index] (CaseContext& ctx) { parameterInfo (ctx, index); }});

    for (const auto side : {Side::component, Side::controller})
    {
        // INT_MAX is not among the indices here, while both ends below zero and the first index
        // past the list are.
        for (const int32 index : {INT_MIN, -1, -2})
            cases.push_back ({"holds", sideName (side) + " getProgramName (" + indexText (index) + ")",
                              "kResultFalse",
                              [side, index] (CaseContext& ctx) { programName (ctx, side, index); }});
        cases.push_back ({group, sideName (side) + " getProgramName into a null name", "kInvalidArgument",
                          [side] (CaseContext& ctx) { programNameIntoNull (ctx, side); }});
        // INT_MIN has a case of its own, apart from the other unit indices, so its result is
        // reported separately and under a different group.
        cases.push_back ({group, sideName (side) + " getUnitInfo (INT_MIN)", "kResultFalse",
                          [side] (CaseContext& ctx) { unitInfo (ctx, side, {INT_MIN}); }});
        cases.push_back ({"holds", sideName (side) + " getUnitInfo (-1, count, INT_MAX)", "kResultFalse",
                          [side] (CaseContext& ctx) {
                              unitInfo (ctx, side, {-1, -2, INT_MAX});
                          }});
        cases.push_back ({"holds", sideName (side) + " getProgramListInfo (-1, count, INT_MIN, INT_MAX)",
                          "kResultFalse", [side] (CaseContext& ctx) { programListInfo (ctx, side); }});
    }
}
