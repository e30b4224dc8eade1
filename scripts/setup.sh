#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Only what is
# missing is installed, and the package lists are refreshed only then, so a
# warm machine passes through at once.
set -euo pipefail

packages=(
  cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev
  # libFuzzer: clang and its runtime libraries
  clang libclang-rt-14-dev
  # the lint stage
  clang-format shellcheck flake8
  mingw-w64
  # Wine, 64-bit for nuppel.exe and the harness, and 32-bit (the i386
  # architecture, added below) for the end-to-end cases' 32-bit program. The
  # tests never go through /usr/bin/wine, which picks its loader by what is
  # installed: they call /usr/lib/wine/wine64 and wineserver with
  # WINEARCH=win64, and that loader hands a 32-bit program to the 32-bit one
  # by itself. Only a prefix made with wine32 present has the 32-bit system
  # (windows/syswow64), so the template prefix's name carries the wine32
  # version too. The X libraries that Wine's display driver loads at run
  # time are named here, since --no-install-recommends below leaves them out;
  # the 32-bit dialog needs none of its own.
  wine64 wine32:i386 fonts-wine
  libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxfixes3 libxinerama1 libxxf86vm1 libgl1
  xvfb xauth xdotool x11-utils imagemagick
  # the two-monitor stage: an X server with two screens of the dummy driver
  xserver-xorg-core xserver-xorg-video-dummy
  libstb-dev fonts-ipafont-gothic librsvg2-bin python3 python3-pil
  # the Python environment of scripts/python.sh: a venv with the system's
  # packages, the end-to-end package installed into it without an index
  python3-venv python3-setuptools python3-wheel
  # the end-to-end stage: pytest, parallel cases, process figures
  python3-pytest python3-pytest-xdist python3-psutil
  # the frugality benchmark's peers: native X programs of the mascot's kind
  oneko xpenguins
  locales
)

# Installed packages by name, and by name:architecture for those of another
# architecture (wine32:i386).
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r name arch status; do
  [[ $status == ii* ]] || continue
  installed[$name:$arch]=1
  if [[ $arch == "$native" || $arch == all ]]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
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
# The 32-bit packages come from the i386 architecture. Its libraries must be
# the very versions of the installed 64-bit ones, so apt may bring those up
# to the archive's current point release on the way.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq >/dev/null
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
