# shellcheck shell=bash
# Wine for the end-to-end tests: the environment every Wine call gets, and a
# template prefix plus a Japanese locale, made once and cached. Sourced by
# lib.sh and scripts/run.sh.
#
# The cache key is a hash of this file and of the installed Wine, so a change
# to how the prefix is set up (or a Wine upgrade) makes a fresh one.

E2E_WINE64=/usr/lib/wine/wine64
# Wine finds its server through WINESERVER; naming it keeps the loader and the
# server from the same package, whatever /usr/bin/wine points to.
E2E_WINESERVER=/usr/lib/wine/wineserver
E2E_CACHE=${NUPPEL_E2E_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/nuppel-e2e}
E2E_PREFIX_SOURCE=${BASH_SOURCE[0]}

e2e_wine_env() {
  export WINEARCH=win64
  export WINESERVER=$E2E_WINESERVER
  export WINEDEBUG=-all
  # No Mono or Gecko download prompts, and no menu entries written into $HOME.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
}

# e2e_wine ARGS...: runs Wine in a Japanese locale, which makes its ANSI code
# page 932 as on the Windows the program is written for; under C.UTF-8 it is
# 1252 and Japanese text turns into question marks and boxes. Only Wine gets
# the locale, so the tests' own tools keep speaking English.
e2e_wine() {
  LOCPATH=$E2E_CACHE/locale LANG=ja_JP.UTF-8 LC_ALL='' LANGUAGE='' "$E2E_WINE64" "$@"
}

# wine32 counts too: a prefix made without it lacks the 32-bit system.
e2e_cache_key() {
  {
    cat "$E2E_PREFIX_SOURCE"
    dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' wine64 wine32:i386 2>/dev/null
  } | sha256sum | cut -c1-16
}

# The registry settings of the template, as a .reg file in UTF-16 (regedit
# reads the Japanese value names correctly only that way). A virtual desktop
# of its own for every run; EnableShell gives it a taskbar with a
# notification area, which Wine shows by default only on a desktop named
# "shell".
e2e_write_template_reg() {
  local out=$1
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops\Default]
"EnableShell"=dword:00000001

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"ＭＳ Ｐゴシック"="IPAPGothic"
"MS UI Gothic"="IPAPGothic"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
  } >"$out"
}

e2e_make_locale() {
  local locales=$E2E_CACHE/locale
  [[ -f $locales/ja_JP.UTF-8/LC_CTYPE ]] && return 0
  local tmp
  tmp=$(mktemp -d "$E2E_CACHE/locale.XXXXXX")
  localedef -i ja_JP -f UTF-8 "$tmp/ja_JP.UTF-8" >/dev/null 2>&1 || true
  if [[ ! -f $tmp/ja_JP.UTF-8/LC_CTYPE ]]; then
    echo "e2e: localedef could not make ja_JP.UTF-8" >&2
    rm -rf "$tmp"
    return 1
  fi
  rm -rf "$locales"
  mv "$tmp" "$locales"
}

e2e_make_template() {
  local template=$1 tmp
  tmp=$(mktemp -d "$E2E_CACHE/prefix.XXXXXX")
  (
    export WINEPREFIX=$tmp/pfx
    unset DISPLAY
    e2e_wine wineboot -i >"$tmp/wineboot.log" 2>&1
    e2e_write_template_reg "$tmp/template.reg"
    e2e_wine regedit /S "$(winepath_of "$tmp/template.reg")" >>"$tmp/wineboot.log" 2>&1
    "$E2E_WINESERVER" -w
    # Without Marlett Wine draws the caption buttons as "0 1 r". Only this
    # one font: Wine's Tahoma would take over from the Japanese replacements.
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  ) || {
    echo "e2e: making the Wine prefix failed; see $tmp/wineboot.log" >&2
    return 1
  }
  if ! grep -q '"Default"="1024x768"' "$tmp/pfx/user.reg"; then
    echo "e2e: the template prefix lacks its virtual desktop setting" >&2
    return 1
  fi
  rm -rf "$template"
  mv "$tmp/pfx" "$template"
  rm -rf "$tmp"
}

# Z: maps the Unix root in every prefix.
winepath_of() {
  printf 'Z:%s' "${1//\//\\}"
}

# Makes sure the template and the locale exist; sets E2E_TEMPLATE. Several
# test runs may start at once, so the work is done under a lock.
e2e_prepare() {
  e2e_wine_env
  mkdir -p "$E2E_CACHE"
  E2E_TEMPLATE=$E2E_CACHE/template-$(e2e_cache_key)
  export E2E_TEMPLATE
  (
    flock 9
    e2e_make_locale || exit 1
    if [[ ! -f $E2E_TEMPLATE/system.reg ]]; then
      echo "e2e: making the Wine prefix template (once)" >&2
      rm -rf "$E2E_CACHE"/template-*
      e2e_make_template "$E2E_TEMPLATE" || exit 1
    fi
  ) 9>"$E2E_CACHE/lock"
}

# A prefix of a run's own: hard links to the template, except the registry
# files, which wineserver rewrites in place and so must be real copies.
e2e_copy_prefix() {
  local target=$1
  cp -al "$E2E_TEMPLATE" "$target" 2>/dev/null || cp -a "$E2E_TEMPLATE" "$target"
  cp --remove-destination "$E2E_TEMPLATE"/*.reg "$target/"
}
