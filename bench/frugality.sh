#!/usr/bin/env bash
# What nuppel.exe costs beside the floor (bench/floor.cpp: a hidden window
# with a one-second timer and nothing else), on one Wine virtual desktop with
# a titled window in front that the character sits on.
#
#   bench/frugality.sh [--seconds N] [--no-build]
#
# The two programs run one after the other in the same desktop, the floor
# first, each for the same measurement window. One after the other because
# the costs a program causes in the processes it shares with everything else
# (wineserver, the X server, Wine's desktop process) can only be put down to
# it when it is the only one of the two running; side by side they would mix.
#
# Both views of each figure are printed and named:
#   linux_*  the Unix process that runs the program: /proc/PID/task/*/schedstat
#            (processor time to the nanosecond); /proc/PID/status RssAnon +
#            VmSwap sampled every second, the peak being the largest sample
#            (its anonymous memory, copied-on-write pages included: what only
#            it can use, as Windows counts private bytes); VmHWM (peak
#            resident set, shared pages included). smaps' Private_* figures
#            are not used: a page counts as private there only while no other
#            process maps it, so they jump as the probe's Wine process or the
#            X server map and unmap the same files and shared memory;
#   win_*    what Windows calls report for the process, read by
#            e2e/probe (nuppel_probe.exe): GetProcessTimes and
#            GetProcessMemoryInfo. Under Wine 8, for another process,
#            PrivateUsage is 0, PagefileUsage and PeakPagefileUsage are both
#            its RssAnon of the moment, and the processor times fall short of
#            /proc's and can even go down between two readings, so the goals
#            are judged on the linux_* figures.
# The memory peak is taken over the measurement window, start-up left out:
# sampled every 20 ms in trials, nuppel's anonymous memory rose to its
# steady size within 0.2 s of the start and never went above it.
# Goals: processor load within 10 % of a core of the floor's, peak private
# memory within 1 MB of it, nuppel.exe at most 512 KB and importing system
# DLLs only. The ratio of the two processor times is printed beside the load:
# read as "at most 10 % more than the floor", the goal would leave a tick
# 13 us of processor time beyond the floor's, less than one round trip to
# wineserver costs (10 to 20 us), and the tick must make five.
# Exit status 0 when every goal is met, 3 when one is missed, 1 on an error.
set -uo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$bench_dir/.." && pwd)

# ---- measuring a Wine process from the Linux side -------------------------

# unix_pids IMAGE: the Unix processes of this run's prefix whose program is
# IMAGE (Wine names the process after its .exe, a Unix or a Windows path).
unix_pids() {
  local want=${1,,} p first name
  for p in /proc/[0-9]*; do
    first=$({ tr '\0' '\n' <"$p/cmdline"; } 2>/dev/null | head -n1) || continue
    name=${first##*/}
    name=${name##*\\}
    [[ ${name,,} == "$want" ]] || continue
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    echo "${p#/proc/}"
  done
}

# The wineserver of this run's prefix.
wineserver_pid() {
  local p
  for p in $(pgrep -x wineserver64; pgrep -x wineserver); do
    { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done | head -n1
}

# cpu_ns PID: processor time of all the process's threads, user and kernel.
cpu_ns() {
  local total=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ <"$t" 2>/dev/null || continue
    total=$((total + v))
  done
  echo "$total"
}

# private_kb PID: the process's private memory now (see above).
private_kb() {
  awk '/^(RssAnon|VmSwap):/ { kb += $2 } END { print kb + 0 }' "/proc/$1/status" 2>/dev/null
}

vm_hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# sample_private PID FILE: in the background, every second until the
# process ends or FILE.stop appears, keeps the largest private_kb in FILE.
sample_private() {
  local pid=$1 file=$2 peak=0 now
  echo 0 >"$file"
  rm -f "$file.stop"
  (
    while [[ ! -e $file.stop ]] && kill -0 "$pid" 2>/dev/null; do
      now=$(private_kb "$pid")
      if [[ -n $now ]] && ((now > peak)); then
        peak=$now
        echo "$peak" >"$file.new" && mv -f "$file.new" "$file"
      fi
      sleep 1
    done
  ) &
}

# probe TARGET: nuppel_probe.exe's key=value lines for a Windows pid or an
# image name.
probe() { e2e_wine "$PROBE_EXE" "$1" 2>/dev/null | tr -d '\r'; }

# key KEY TEXT: the value of KEY= in probe output.
key() { sed -n "s/^$1=//p" <<<"$2" | head -n1; }

# bench_artifacts NAME: a directory of this run's own for its trace and
# screenshots, as ARTIFACTS (two runs at once, two people on one checkout,
# must not share one).
bench_artifacts() {
  local base=${BENCH_ARTIFACTS:-$repo/build/bench-artifacts}
  mkdir -p "$base"
  ARTIFACTS=$(mktemp -d "$base/$1-$(date +%Y%m%d-%H%M%S)-XXXX")
  log "artifacts in $ARTIFACTS"
}

# ---- the run ----------------------------------------------------------------

# The Windows DLLs that every installation has; nuppel.exe may import these.
SYSTEM_DLLS="advapi32 comctl32 comdlg32 gdi32 imm32 kernel32 msvcrt ntdll ole32 oleaut32 shell32 shlwapi
user32 uxtheme version winmm"

imports_of() {
  x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'
}

# measure LABEL IMAGE SECONDS: measures the running program IMAGE over a
# window of SECONDS and sets M_* for LABEL.
measure() {
  local label=$1 image=$2 seconds=$3
  local pid
  pid=$(unix_pids "$image" | head -n1)
  [[ -n $pid ]] || fail "no Unix process for $image"
  local server explorer
  server=$(wineserver_pid)
  explorer=$(unix_pids explorer.exe | head -n1)
  [[ -n $server && -n $explorer ]] || fail "no wineserver or explorer.exe of this prefix"

  local peak_file=$RUN_DIR/$label.peak
  sample_private "$pid" "$peak_file"
  local before_probe
  before_probe=$(probe "$image")
  local cpu0 server0 xvfb0 explorer0 start_ns
  start_ns=$(date +%s%N)
  cpu0=$(cpu_ns "$pid") server0=$(cpu_ns "$server") xvfb0=$(cpu_ns "$XVFB_PID") explorer0=$(cpu_ns "$explorer")
  log "$label: measuring $image (Unix pid $pid) for ${seconds}s"
  # The window itself: a measurement, so it is waited out.
  sleep "$seconds"
  local cpu1 server1 xvfb1 explorer1 end_ns
  cpu1=$(cpu_ns "$pid") server1=$(cpu_ns "$server") xvfb1=$(cpu_ns "$XVFB_PID") explorer1=$(cpu_ns "$explorer")
  end_ns=$(date +%s%N)
  local after_probe
  after_probe=$(probe "$image")
  # One more sample for the window's end, then the sampler stops.
  local last
  last=$(private_kb "$pid")
  local peak
  peak=$(cat "$peak_file")
  ((last > peak)) && peak=$last
  touch "$peak_file.stop"
  cp "/proc/$pid/smaps" "$RUN_DIR/$label.smaps"

  local window_ms=$(((end_ns - start_ns) / 1000000))
  declare -g "M_${label}_cpu_us=$(((cpu1 - cpu0) / 1000))"
  declare -g "M_${label}_window_ms=$window_ms"
  declare -g "M_${label}_induced_us=$(((server1 - server0 + xvfb1 - xvfb0 + explorer1 - explorer0) / 1000))"
  declare -g "M_${label}_server_us=$(((server1 - server0) / 1000))"
  declare -g "M_${label}_xvfb_us=$(((xvfb1 - xvfb0) / 1000))"
  declare -g "M_${label}_explorer_us=$(((explorer1 - explorer0) / 1000))"
  declare -g "M_${label}_total_cpu_us=$((cpu1 / 1000))"
  declare -g "M_${label}_peak_private_kb=$peak"
  declare -g "M_${label}_hwm_kb=$(vm_hwm_kb "$pid")"
  declare -g "M_${label}_win_cpu_ms=$(($(key cpu_ms "$after_probe") - $(key cpu_ms "$before_probe")))"
  declare -g "M_${label}_win_private_usage=$(key private_usage "$after_probe")"
  declare -g "M_${label}_win_peak_pagefile=$(key peak_pagefile_usage "$after_probe")"
  declare -g "M_${label}_win_peak_working_set=$(key peak_working_set "$after_probe")"
  declare -g "M_${label}_gdi=$(key gdi_table_objects "$after_probe")"
  declare -g "M_${label}_user=$(key user_windows "$after_probe")"
  printf '%s\n' "$after_probe" >"$RUN_DIR/$label.probe"
}

# m LABEL FIELD: a figure that measure set.
m() {
  local name="M_$1_$2"
  echo "${!name}"
}

# ms_of MICROSECONDS: milliseconds with one decimal.
ms_of() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
mb_of() { awk -v kb="$1" 'BEGIN { printf "%.2f", kb / 1024 }'; }

# The mappings whose anonymous pages differ most between the two programs.
private_by_mapping() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anonymous]"; n = split(name, parts, "/"); name = parts[n] }
    /^Anonymous:/ { kb[name] += $2 }
    END { for (k in kb) print k, kb[k] }' "$1"
}

report_mappings() {
  join -a1 -a2 -e 0 -o 0,1.2,2.2 <(private_by_mapping "$RUN_DIR/nuppel.smaps" | sort) \
    <(private_by_mapping "$RUN_DIR/floor.smaps" | sort) |
    awk '{ d = $2 - $3; if (d != 0) printf "%8d %8d %+8d  %s\n", $2, $3, d, $1 }' | sort -k3,3nr | head -n 12
}

main() {
  local seconds=60 build=1
  while (($# > 0)); do
    case $1 in
      --seconds) seconds=$2; shift 2 ;;
      --no-build) build=0; shift ;;
      *) echo "usage: bench/frugality.sh [--seconds N] [--no-build]" >&2; return 1 ;;
    esac
  done
  cd "$repo" || return 1
  if ((build)); then
    if ! { cmake --preset mingw >/dev/null && cmake --build --preset mingw -j "$(nproc)" >/dev/null; }; then
      echo "frugality: the mingw build failed" >&2
      return 1
    fi
  fi
  export NUPPEL_BUILD_DIR=${NUPPEL_BUILD_DIR:-$repo/build/mingw}
  FLOOR_EXE=$NUPPEL_BUILD_DIR/bench/nuppel_floor.exe
  PROBE_EXE=$NUPPEL_BUILD_DIR/e2e/probe/nuppel_probe.exe
  local exe
  for exe in "$FLOOR_EXE" "$PROBE_EXE"; do
    [[ -f $exe ]] || { echo "frugality: no $exe" >&2; return 1; }
  done

  # shellcheck source=../e2e/lib.sh
  source "$repo/e2e/lib.sh"
  E2E_CASE=frugality
  bench_artifacts frugality
  RUN_DIR=$ARTIFACTS
  trap stop_desktop EXIT
  trap 'exit 143' TERM INT HUP

  # shellcheck disable=SC2119 # with the wallpaper: no --bare
  start_desktop
  h open --title "メモ帳" --rect 200,300,600,600 >/dev/null
  local bg
  bg=$(screenshot background)

  # The floor: its hidden window made, then measured.
  e2e_wine "$FLOOR_EXE" >>"$ARTIFACTS/floor.out" 2>&1 &
  wait_for "the floor's window" 30 h find-window --class nuppel_floor >/dev/null || fail "the floor did not start"
  measure floor nuppel_floor.exe "$seconds"
  h post --class nuppel_floor WM_CLOSE 0 0 >/dev/null
  h wait-exit --process nuppel_floor.exe --timeout 10000 || fail "the floor did not end"

  # nuppel: measured from its first sprite on the window on, so both
  # windows start after start-up; it must still be drawing at the end.
  start_nuppel
  wait_sprite 6 "$bg" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "no sprite on the window"
  measure nuppel nuppel.exe "$seconds"
  wait_sprite 3 "$bg" "${PIC1[@]}" 200,537 226,226 >/dev/null || fail "the sprite was gone at the end of the window"
  screenshot nuppel-end >/dev/null

  local size
  size=$(stat -c %s "$NUPPEL_EXE")
  local imports foreign=()
  imports=$(imports_of "$NUPPEL_EXE")
  local dll
  for dll in $imports; do
    [[ " ${SYSTEM_DLLS//$'\n'/ } " == *" $(tr '[:upper:]' '[:lower:]' <<<"${dll%.*}") "* ]] || foreign+=("$dll")
  done

  local cpu_n cpu_f
  cpu_n=$(m nuppel cpu_us) cpu_f=$(m floor cpu_us)
  local mem_n mem_f
  mem_n=$(m nuppel peak_private_kb) mem_f=$(m floor peak_private_kb)
  local ratio load_n load_f load_diff
  ratio=$(awk -v a="$cpu_n" -v b="$cpu_f" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "inf" }')
  # Processor load: the share of one core over the window, in per cent.
  load_n=$(awk -v us="$cpu_n" -v ms="$(m nuppel window_ms)" 'BEGIN { printf "%.3f", us / ms / 10 }')
  load_f=$(awk -v us="$cpu_f" -v ms="$(m floor window_ms)" 'BEGIN { printf "%.3f", us / ms / 10 }')
  load_diff=$(awk -v a="$load_n" -v b="$load_f" 'BEGIN { printf "%+.3f", a - b }')
  local cpu_ok mem_ok size_ok dll_ok
  cpu_ok=$(awk -v d="$load_diff" 'BEGIN { print (d <= 10) ? "met" : "MISSED" }')
  mem_ok=MISSED size_ok=MISSED dll_ok="MISSED (${foreign[*]})"
  ((mem_n - mem_f <= 1024)) && mem_ok=met
  ((size <= 524288)) && size_ok=met
  ((${#foreign[@]} == 0)) && dll_ok=met

  local label
  echo
  echo "== figures (window ${seconds}s each; floor first, then nuppel, one desktop)"
  for label in floor nuppel; do
    echo "$label: window_ms=$(m $label window_ms)"
    echo "$label: linux_cpu_ms=$(ms_of "$(m $label cpu_us)") (in the window)" \
      "linux_cpu_total_ms=$(ms_of "$(m $label total_cpu_us)") (since start)"
    echo "$label: induced_cpu_ms=$(ms_of "$(m $label induced_us)") (wineserver $(ms_of "$(m $label server_us)")," \
      "Xvfb $(ms_of "$(m $label xvfb_us)"), explorer $(ms_of "$(m $label explorer_us)"))"
    echo "$label: linux_peak_private_kb=$(m $label peak_private_kb) linux_vmhwm_kb=$(m $label hwm_kb)"
    echo "$label: win_cpu_ms=$(m $label win_cpu_ms) (GetProcessTimes, in the window)" \
      "win_private_usage=$(m $label win_private_usage) win_peak_pagefile_usage=$(m $label win_peak_pagefile)" \
      "win_peak_working_set=$(m $label win_peak_working_set)"
    echo "$label: gdi_objects=$(m $label gdi) user_windows=$(m $label user)"
  done
  echo "nuppel.exe: size=$size imports=$(tr '\n' ' ' <<<"$imports")"
  echo
  echo "== anonymous pages by mapping at the window's end, KB (nuppel, floor, difference)"
  report_mappings
  echo
  echo "== for the README"
  echo "| under Wine 8, ${seconds} s, a window in front | nuppel.exe | floor | nuppel vs floor | goal |"
  echo "|---|---|---|---|---|"
  echo "| processor time | $(ms_of "$cpu_n") ms | $(ms_of "$cpu_f") ms | × $ratio | — |"
  echo "| processor load, % of a core | $load_n % | $load_f % | $load_diff points | ≤ +10 points: $cpu_ok |"
  echo "| time in wineserver, X server, desktop | $(ms_of "$(m nuppel induced_us)") ms |" \
    "$(ms_of "$(m floor induced_us)") ms | +$(ms_of $(($(m nuppel induced_us) - $(m floor induced_us)))) ms | — |"
  echo "| peak private memory | $(mb_of "$mem_n") MB | $(mb_of "$mem_f") MB | +$(mb_of $((mem_n - mem_f))) MB |" \
    "≤ +1 MB: $mem_ok |"
  echo "| GDI objects, windows | $(m nuppel gdi), $(m nuppel user) | $(m floor gdi), $(m floor user) | | |"
  echo "| nuppel.exe size | $((size / 1024)) KB | | | ≤ 512 KB: $size_ok |"
  echo "| DLL imports | $(tr '\n' ' ' <<<"$imports" | sed 's/ $//;s/ /, /g') | | | system only: $dll_ok |"

  [[ $cpu_ok == met && $mem_ok == met && $size_ok == met && $dll_ok == met ]] || return 3
  return 0
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  main "$@"
fi
