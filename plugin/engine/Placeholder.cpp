// Replaced by the engine sources.
namespace vela_placeholder { int unused = 0; }
