/*
 * Smooths control values by moving current a fixed fraction of the way to target on each
 * getNextValue call. The prepare call derives the coefficient from rate and time; the setters then
 * either aim at a new target or jump straight to it.
 */
#pragma once

#include "engine/AlwaysInline.h"
#include "engine/FiniteFloat.h"

#include <cmath>

// Glides a control value towards its target along a one-pole curve, one step per sample.
struct OnePoleSmoother
{
    double sampleRate = 48000.0;
    float timeMs = 0.0f;
    float coefficient = 0.0f;
    float current = 0.0f;
    float target = 0.0f;

    void prepare (double rate, float ms)
    {
        sampleRate = rate > 0.0 ? rate : 48000.0;
        timeMs = std::isfinite (ms) ? ms : 0.0f;
        updateCoefficient();
    }

    void updateCoefficient()
    {
        if (timeMs <= 0.0f || sampleRate <= 0.0)
        {
            coefficient = 0.0f;
            return;
        }
        const double samples = (static_cast<double> (timeMs) / 1000.0) * sampleRate;
        // At 48000 Hz, 20 ms is 960 samples and the coefficient is about 0.99896; after 960 steps
        // some 37% of the distance remains.
        coefficient = static_cast<float> (std::exp (-1.0 / samples));
    }

    void setTarget (float value)
    {
        // A non-finite value is dropped and the previous target stays in force.
        if (std::isfinite (value))
            target = value;
    }

    void setCurrentAndTarget (float value)
    {
        const float v = std::isfinite (value) ? value : 0.0f;
        current = v;
        target = v;
    }

    VELA_ALWAYS_INLINE float getNextValue()
    {
        // A zero coefficient means no smoothing, so the value jumps to its target.
        if (coefficient <= 0.0f)
        {
            current = target;
            return target;
        }
        const float c = coefficient;
        float v = (1.0f - c) * target + c * current;
        current = v;
        // The snap only ever fires near 0: single-precision steps stall short of other targets.
        if (!isFiniteFloat (v) || std::abs (target - v) < 1e-7f)
        {
            current = target;
            v = target;
        }
        return v;
    }
};
