#!/usr/bin/env bash
# Shared set-up of ./run and ./test: install what is missing, configure, build.
#   tools/setup.sh [TARGET ...]
# builds the given targets and what they need (./run: the program alone),
# or every target without one (./test: the test programs, the simulator and
# the benchmarks too).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DYRO_BUILD_DIR:-$here/build}"

# qt6-translations-l10n: Qt's own texts (standard buttons, input boxes, file
# dialogs) in German. libmodbus-dev: the independent Modbus RTU server that the
# Modbus master's tests talk to.
packages=(qt6-base-dev qt6-serialport-dev qt6-serialbus-dev qt6-qpa-plugins qt6-translations-l10n
          libgtest-dev libgmock-dev cmake ninja-build g++ ccache
          libmodbus-dev pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja
fi
# Relative paths in the cache keys, so that another clone or work tree of the
# project reuses what one build compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if (($#)); then
  cmake --build "$build" -j "$(nproc)" --target "$@"
else
  cmake --build "$build" -j "$(nproc)"
fi
