#pragma once

// One block's parameter values as the processor read them. The member defaults are
// also the parameters' defaults.
struct ParameterSnapshot
{
    float cleanAmount = 0.35f;
    float optoAmount = 0.25f;
    float fetAmount = 0.15f;
    bool cleanActive = true;
    bool optoActive = true;
    bool fetActive = true;
    float inputGainDb = 0.0f;
    float mix = 1.0f;
    float outputGainDb = 0.0f;
};
