// Class 6: connection messages a careless host forwards.

#include "CaseTable.h"
#include "HostileCall.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Who gets the message, and for the component whether connecting has been left out beforehand.
enum class Receiver
{
    connectedComponent,
    unconnectedComponent,
    controller,
};

// The message IDs each side reads the attributes of.
const char* messageId (Receiver receiver)
{
    // The ID has to be one the receiver acts on; an unknown one could be turned away before the
    // missing attributes matter.
    return receiver == Receiver::controller ? "TextMessage" : "JuceVST3EditController";
}

void notifyWith (CaseContext& ctx, Receiver receiver, bool nullMessage)
{
    SessionConfig config;
    config.connect = receiver != Receiver::unconnectedComponent;
    // The unconnected case is held only to finite output, the other two to the same output as a
    // clean session.
    hostileCall (
        ctx, receiver == Receiver::unconnectedComponent ? Expect::finiteOutput : Expect::sameAsClean,
        [&] (PluginSession& session)
        {
            auto* point =
                receiver == Receiver::controller ? session.controllerConnection : session.componentConnection;
            // Stays null for the nullptr rows, which therefore need no message ID.
            Message* message = nullptr;
            if (!nullMessage)
            {
                message = new Message (true);
                message->setMessageID (messageId (receiver));
            }
            const std::string call =
                nullMessage ? "notify (nullptr)" : "notify (a message without attributes)";
            ctx.step (call);
            ctx.expectResult (call, point->notify (message), kInvalidArgument);
            // Gives up the reference held here since creation; the object goes away once the
            // plug-in holds none either.
            if (message != nullptr)
                message->release();
            // Connects only after the hostile call, so that notify really met an unconnected
            // component, and the session then carries on connected.
            if (receiver == Receiver::unconnectedComponent)
                session.connect();
        },
        config);
}
} // namespace

void addConnectionCases (CaseList& cases)
{
    const std::string group = "6 connection";
    // The one row that notifies before connecting; the others send to a connected pair.
    cases.push_back ({group, "component notify (message whose getAttributes() is null), before connecting",
                      "kInvalidArgument",
                      [] (CaseContext& ctx) { notifyWith (ctx, Receiver::unconnectedComponent, false); }});
    cases.push_back ({group, "component notify (message whose getAttributes() is null), connected",
                      "kInvalidArgument",
                      [] (CaseContext& ctx) { notifyWith (ctx, Receiver::connectedComponent, false); }});
    cases.push_back ({group, "controller notify (\"TextMessage\" whose getAttributes() is null)",
                      "kInvalidArgument",
                      [] (CaseContext& ctx) { notifyWith (ctx, Receiver::controller, false); }});
    cases.push_back ({group, "component notify (nullptr)", "kInvalidArgument",
                      [] (CaseContext& ctx) { notifyWith (ctx, Receiver::connectedComponent, true); }});
    // The controller's counterpart of the row above, grouped with the behaviour that already held.
    cases.push_back ({"holds", "controller notify (nullptr)", "kInvalidArgument",
                      [] (CaseContext& ctx) { notifyWith (ctx, Receiver::controller, true); }});
}
