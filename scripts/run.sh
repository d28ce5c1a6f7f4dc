#!/usr/bin/env bash
# Builds the plug-in and our VST3 test host, then loads the real Vela-Dyn.vst3 in the host as a
# DAW would: prints its identity and parameters, renders a test signal and prints what it did.
# Extra arguments go to the host (e.g. --set mix=0.5 --wav out.wav); the host runs in the
# caller's folder, so relative paths in them are the caller's.
set -euo pipefail
caller=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh linux
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target VelaDyn_VST3 vela_host
host=$root/$(find build/tools/host -type f -name vela_host -perm -u+x | head -n 1)
bundle=$root/build/plugin/VelaDyn_artefacts/Release/VST3/Vela-Dyn.vst3
cd "$caller"
exec "$host" "$bundle" "$@"
