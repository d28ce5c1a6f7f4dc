#pragma once

#include "PluginSession.h"

#include <string>
#include <vector>

// The checks after every hostile call: every parameter reads finite and in [0, 1]; the saved state
// holds no non-finite value; the session goes on processing the sine with finite output, and so
// does it after a normal setup; where the call should have changed nothing, both give the same bits
// as a clean session that made the same ordinary calls without the hostile one.
enum class Expect
{
    sameAsClean,  // the call was refused or ignored: nothing may differ from a clean run
    finiteOutput, // the call may change settings: only the general checks apply
};

void checkAftermath (CaseContext& ctx, PluginModule& module, PluginSession& session,
                     const SessionConfig& config, Expect expect);

void checkParameters (CaseContext& ctx, PluginSession& session, const std::string& when);
void checkSavedState (CaseContext& ctx, PluginSession& session, const std::string& when);
// The processor keeps parameters in single precision: values that agree there are the same.
bool sameParameterValues (const std::vector<double>& a, const std::vector<double>& b);
void checkFinite (CaseContext& ctx, const std::vector<float>& samples, const std::string& what);
void checkSameBits (CaseContext& ctx, const std::vector<float>& got, const std::vector<float>& clean,
                    const std::string& what);
