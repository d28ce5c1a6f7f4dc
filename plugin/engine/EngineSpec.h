#pragma once

#include <cstdint>

// What the host told the processor at prepare time.
struct EngineSpec
{
    double sampleRate = 48000.0;
    uint32_t maxBlockSize = 1024;
    uint32_t numChannels = 2;
};
