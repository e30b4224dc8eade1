#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Only what is
# missing is installed, and the package lists are refreshed only then, so a
# warm machine passes through at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  # libFuzzer: clang and its runtime libraries
  clang libclang-rt-14-dev
  mingw-w64
  # 64-bit Wine only: wine64 recommends wine32, and with wine32 present
  # /usr/bin/wine switches loaders and the 64-bit test prefixes stop working.
  # Hence --no-install-recommends below, and the X libraries that Wine's
  # display driver loads at run time are named here instead.
  wine64 fonts-wine
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxfixes3 libxinerama1 libxxf86vm1 libgl1
  xvfb xauth xdotool x11-utils imagemagick
  libstb-dev fonts-ipafont-gothic librsvg2-bin python3 python3-pil
  # the end-to-end stage: pytest, parallel cases, process figures
  python3-pytest python3-pytest-xdist python3-psutil
  locales
)

declare -A installed=()
while read -r name status; do
  if [[ $status == ii* ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
