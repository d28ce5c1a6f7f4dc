#pragma once

#include "processor/SavedStateGate.h"

// The SDK's headers are not written for our warning flags.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include <pluginterfaces/base/ibstream.h>
#pragma GCC diagnostic pop

#include <cstddef>
#include <vector>

// A host hands the saved state over as an IBStream of its own making, and some report their
// byte counts wrongly (more than asked for, negative, never zero). These read such a stream
// without trusting it.
namespace VelaWrapper
{
// The largest state this plug-in takes, 1 MiB: the saved-state gate's bound on the text
// (SavedStateGate::maxTextBytes), with room for the binary header in front of it and for the
// wrapper's trailer behind it. The trailer's reader is bounded on its own and ignores any tree
// but the small one the wrapper writes, so a state with a large foreign trailer still restores
// its parameters; past this size a state is refused unread.
inline constexpr std::size_t kMaxStateStreamBytes = std::size_t{1} << 20;
static_assert (kMaxStateStreamBytes > SavedStateGate::maxTextBytes + 1024);

// Reads the stream from where it stands to its end into `bytes`. False, with `bytes` empty, when
// a read reports a byte count below zero or above what it was asked for, or an error (unless
// `keepBytesWithErrorStatus`: a host whose streams report an error with good bytes), or the stream
// holds more than kMaxStateStreamBytes. Never asks for more than one byte past the bound, so it
// ends after at most that many reads, and never holds more than the bound in memory.
bool readStateStream (Steinberg::IBStream& stream, bool keepBytesWithErrorStatus, std::vector<char>& bytes);
} // namespace VelaWrapper
