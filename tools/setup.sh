#!/usr/bin/env bash
# Installs what the build needs, builds Lunaport VX417 (Release), installs the VST3 and LV2
# plug-ins and the factory presets for the current user, then starts the Standalone app.
#   LUNAPORT_NO_LAUNCH=1   build and install only, do not start the Standalone
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

tools/install-packages.sh

export CCACHE_BASEDIR="$root"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUNAPORT_BUILD_TESTS=OFF
cmake --build build-release --target LunaportVX417_VST3 LunaportVX417_LV2 LunaportVX417_Standalone

artefacts="build-release/LunaportVX417_artefacts/Release"

mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Lunaport VX417.vst3" "$HOME/.lv2/Lunaport VX417.lv2"
cp -R "$artefacts/VST3/Lunaport VX417.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/Lunaport VX417.lv2" "$HOME/.lv2/"

# Factory presets go below the user's presets folder; files the user already has are kept.
# The same folder rule as the plug-in: only absolute paths count.
data_home="$HOME/.local/share"
case "${XDG_DATA_HOME:-}" in /*) data_home="$XDG_DATA_HOME" ;; esac
case "${LUNAPORT_DATA_HOME:-}" in /*) data_home="$LUNAPORT_DATA_HOME" ;; esac
presets="$data_home/Orvanta/Presets/Lunaport VX417"
if [ -d resources/presets ]; then
    mkdir -p "$presets"
    cp -R -n resources/presets/. "$presets/"
fi

echo "Installed:"
echo "  VST3        $HOME/.vst3/Lunaport VX417.vst3"
echo "  LV2         $HOME/.lv2/Lunaport VX417.lv2"
echo "  Standalone  $root/$artefacts/Standalone/Lunaport VX417"
echo "  Presets     $presets"

if [ "${LUNAPORT_NO_LAUNCH:-0}" != "1" ]; then
    exec "$artefacts/Standalone/Lunaport VX417"
fi
