// Every object's queryInterface, asked without somewhere to put the answer or without an ID.

#include "CaseTable.h"
#include "HostileCall.h"

#include "pluginterfaces/gui/iplugview.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
enum class Asked
{
    factory,
    component,
    controller,
    editorView,
};

enum class Missing
{
    resultPointer, // queryInterface (iid, nullptr)
    interfaceId,   // queryInterface (nullptr, &obj)
};

// Makes one refused call per run, picked by missing, so a wrong result points at a single absent
// argument. Both branches expect kInvalidArgument, but only the null-ID branch has a result
// pointer that can be inspected afterwards.
void askWithout (CaseContext& ctx, FUnknown& object, Missing missing)
{
    if (missing == Missing::resultPointer)
    {
        ctx.step ("queryInterface (FUnknown::iid, nullptr)");
        ctx.expectResult ("queryInterface (FUnknown::iid, nullptr)",
                          object.queryInterface (FUnknown::iid, nullptr), kInvalidArgument);
        return;
    }

    void* answer = &answer; // anything but null: the refusal must clear it
    ctx.step ("queryInterface (nullptr, &obj)");
    ctx.expectResult ("queryInterface (nullptr, &obj)", object.queryInterface (nullptr, &answer),
                      kInvalidArgument);
    // The result code alone does not show this: a refusal that left obj as it was would hand the
    // caller a non-null pointer with no object reference behind it.
    if (answer != nullptr)
        ctx.fail ("queryInterface (nullptr, &obj) left obj pointing somewhere");
}

// Builds a full session even when only the factory is asked, because checkAftermath needs the
// module and session that went through the refused call. The objects passed to askWithout are
// borrowed and are not released there.
void queryWithout (CaseContext& ctx, Asked asked, Missing missing)
{
    // Not hostileCall: the factory is asked too, and only the module holds it.
    PluginModule module (ctx.libraryPath());
    PluginSession session (module, ctx);
    switch (asked)
    {
        case Asked::factory:
            askWithout (ctx, module.factory(), missing);
            break;
        case Asked::component:
            askWithout (ctx, *session.component, missing);
            break;
        case Asked::controller:
            askWithout (ctx, *session.controller, missing);
            break;
        case Asked::editorView:
            if (auto* view = session.controller->createView (ViewType::kEditor))
            {
                askWithout (ctx, *view, missing);
                // createView hands its caller a reference, so the view is given back here, while
                // the session that holds its controller is still alive.
                view->release();
            }
            else
                ctx.fail ("createView (\"editor\") gave no view");
            break;
    }
    checkAftermath (ctx, module, session, SessionConfig{}, Expect::sameAsClean);
}

const char* nameOf (Asked asked)
{
    switch (asked)
    {
        case Asked::factory:
            return "factory";
        case Asked::component:
            return "component";
        case Asked::controller:
            return "controller";
        case Asked::editorView:
            return "editor view";
    }
    return "?";
}
} // namespace

void addInterfaceQueryCases (CaseList& cases)
{
    const std::string group = "5 indices";
    // Four objects times two missing arguments give eight cases. The lambdas capture asked by
    // value because they are stored in the list and outlive the loop variable.
    for (const auto asked : {Asked::factory, Asked::component, Asked::controller, Asked::editorView})
    {
        cases.push_back ({group, std::string (nameOf (asked)) + " queryInterface (FUnknown::iid, nullptr)",
                          "kInvalidArgument",
                          [asked] (CaseContext& ctx) { queryWithout (ctx, asked, Missing::resultPointer); }});
        cases.push_back ({group, std::string (nameOf (asked)) + " queryInterface (nullptr, &obj)",
                          "kInvalidArgument, obj cleared",
                          [asked] (CaseContext& ctx) { queryWithout (ctx, asked, Missing::interfaceId); }});
    }
}
