#pragma once

#include "Aftermath.h"
#include "PluginSession.h"

#include <functional>

// The common shape of a case: a fresh library and session, the hostile call, then the checks
// of what must still hold afterwards.
inline void hostileCall (CaseContext& ctx, Expect expect, const std::function<void (PluginSession&)>& call,
                         SessionConfig config = {})
{
    PluginModule module (ctx.libraryPath());
    PluginSession session (module, ctx, config);
    call (session);
    checkAftermath (ctx, module, session, config, expect);
}
