#!/usr/bin/env bash
# Builds the plug-in and installs the Vela-Dyn.vst3 bundle into the per-user VST3 folder,
# ~/.vst3, where VST3 hosts on Linux look for plug-ins. An older installed bundle is replaced
# whole. For every user instead: sudo cmake --install build --prefix /usr   (/usr/lib/vst3)
# Also builds our test host, whose --scan finds the installed bundle as a host does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh linux
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --parallel "$(nproc)" --target VelaDyn_VST3 vela_host
cmake --install build --component vst3-user --prefix "$HOME"
echo "Installed $HOME/.vst3/Vela-Dyn.vst3; let your host rescan its plug-ins."
echo "To find and load it as a host does: $root/build/tools/host/vela_host_artefacts/Release/vela_host --scan"
