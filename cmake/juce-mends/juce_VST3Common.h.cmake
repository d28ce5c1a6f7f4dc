# Mends of juce_audio_processors/format_types/juce_VST3Common.h (see cmake/VelaJuceMends.cmake).

vela_mend("includes" [==[
#pragma once

#ifndef DOXYGEN
]==] [==[
#pragma once

#include <bit> // Vela-Dyn: std::countr_zero, for a speaker bit's index below

#ifndef DOXYGEN
]==])

vela_mend("no copy of a bus mapping per process call" [==[
            const auto mapping = map[busIndex];
]==] [==[
            const auto& mapping = map[busIndex]; // Vela-Dyn: a copy allocated (its vector of indices) on the audio thread in every process call
]==])

vela_mend("a speaker bit without overflow" [==[
    auto channelType = BigInteger (static_cast<int64> (type)).findNextSetBit (0);
]==] [==[
    auto channelType = (int) std::countr_zero ((uint64) type); // Vela-Dyn: the same bit's index; BigInteger negated the int64 of the top speaker bit, which overflows
]==])
