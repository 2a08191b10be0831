#!/usr/bin/env bash
# Packs the build tree with cpack, unpacks the .deb into a throw-away root and
# checks it: the files, the desktop entry, a Depends that covers every library
# the program links, and that the installed program starts as far as its login
# window, keeping its data under XDG_DATA_HOME. Exit 77 (skipped) when the
# Debian packaging tools are missing.
#
# Usage: package_test.sh BUILD_DIR CPACK
set -uo pipefail
build=${1:?build directory}
cpack=${2:?cpack}

fail() { echo "FAIL: $*"; exit 1; }

for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool not found; the package test needs the Debian packaging tools (dpkg-dev, see scripts/setup)"
    exit 77
  fi
done
for tool in desktop-file-validate objdump ldd timeout lintian appstreamcli man; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup installs what the package test needs)"
done
[ -x "$build/bin/shopdesk" ] || fail "$build/bin/shopdesk is not built"

tmp=$(mktemp -d /tmp/shopdesk-package.XXXXXX) || fail "no temporary folder"
trap 'rm -rf "$tmp"' EXIT

# Packing only installs what is built; nothing is compiled here.
if ! (cd "$build" && "$cpack" -G DEB -B "$tmp/out" --config CPackConfig.cmake >"$tmp/cpack.log" 2>&1); then
  cat "$tmp/cpack.log"
  fail "cpack did not make the package"
fi
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { cat "$tmp/cpack.log"; fail "expected one .deb in $tmp/out"; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

root=$tmp/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"

# The files.
program=$root/usr/bin/shopdesk
desktop=$root/usr/share/applications/shopdesk.desktop
[ -x "$program" ] || fail "usr/bin/shopdesk missing or not executable"
[ -f "$desktop" ] || fail "usr/share/applications/shopdesk.desktop missing"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/shopdesk.svg" ] || fail "scalable icon missing"
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/shopdesk.png
  [ -f "$png" ] || fail "icon ${size}x${size} missing"
  # PNG header: width and height are the big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
  [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dims"
done
# Built with shared layers (SHOPDESK_SHARED_LAYERS), the program brings its
# layer libraries in a folder of its own.
unexpected=$(cd "$root" && find . -type f | grep -v -e '^\./usr/bin/shopdesk$' -e '^\./usr/share/applications/' \
  -e '^\./usr/share/icons/hicolor/' -e '^\./usr/share/man/man1/shopdesk\.1\.gz$' -e '^\./usr/share/doc/shopdesk/' \
  -e '^\./usr/share/metainfo/com\.example\.shopdesk\.metainfo\.xml$' -e '^\./usr/lib/shopdesk/libshopdesk_[a-z_]*\.so$')
[ -z "$unexpected" ] || fail "unexpected files in the package: $unexpected"

# Debian's own checks. Informational tags are allowed; an error or a warning
# fails unless it is listed here with the reason it stays.
allowed_tags=()
if [ -d "$root/usr/lib/shopdesk" ]; then
  # Only a build with shared layers (CI's link check) packs them; a release
  # is built with static layers and carries neither tag.
  allowed_tags+=(
    library-not-linked-against-libc # a thin window layer calls only the layers and Qt
    maintscript-calls-ldconfig      # CPack's scripts for the private libraries
  )
fi
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
echo "$lintian_out"
while IFS= read -r line; do
  case "$line" in
    E:*|W:*)
      tag=$(awk '{ print $3 }' <<<"$line")
      printf '%s\n' "${allowed_tags[@]}" | grep -qx "$tag" || fail "lintian: $line"
      ;;
  esac
done <<<"$lintian_out"

# The manual page names every option, and man reads it without a warning.
page=$root/usr/share/man/man1/shopdesk.1.gz
[ -f "$page" ] || fail "usr/share/man/man1/shopdesk.1.gz missing"
for option in --help --version --import-jet --replace --exit-at-login; do
  zcat "$page" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "the manual page does not name $option"
done
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot read the manual page"
[ -z "$warnings" ] || fail "man: $warnings"
# The guide with every picture it shows, and the AppStream description.
doc=$root/usr/share/doc/shopdesk
[ -f "$doc/guide.md" ] || fail "the guide is not in usr/share/doc/shopdesk"
for picture in $(grep -o 'images/[A-Za-z0-9_-]*\.png' "$doc/guide.md" | sort -u); do
  [ -f "$doc/$picture" ] || fail "the guide shows $picture, which the package lacks"
done
metainfo=$root/usr/share/metainfo/com.example.shopdesk.metainfo.xml
validation=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $validation"
dpkg-deb -f "$deb" Recommends | grep -qw cups || fail "Recommends does not name cups"

# The desktop entry, warnings included.
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
grep -qx 'Exec=shopdesk' "$desktop" || fail "desktop entry does not start shopdesk"
grep -qx 'Icon=shopdesk' "$desktop" || fail "desktop entry does not name the icon"

# Every library the program and its layer libraries link comes with the
# package or from a package named in Depends, and so do the SQL drivers Qt
# loads at run time.
depends=$(dpkg-deb -f "$deb" Depends) || fail "the package has no Depends"
echo "Depends: $depends"
depends_on() { tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*)//' -e 's/[[:space:]]//g' | grep -qx "$1"; }
# dpkg knows a library under the path its package installed it to, which on a
# merged /usr system may differ from the one the loader reports.
owner() {
  local path=$1 candidate
  for candidate in "$path" "$(readlink -f "$path")" "${path#/usr}" "/usr$path"; do
    dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1 && return 0
  done
  return 1
}
check_needed() {
  local binary=$1 name=${1#"$root"/} needed resolved lib path package
  needed=$(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')
  [ -n "$needed" ] || fail "objdump found no NEEDED entries in $name"
  resolved=$(env -u LD_LIBRARY_PATH ldd "$binary") || fail "ldd failed on $name"
  for lib in $needed; do
    # "libX.so => /path (addr)", or for the loader "/path/ld-linux.so (addr)".
    path=$(awk -v lib="$lib" '$1 == lib && $2 == "=>" { print $3 } substr($1, length($1) - length(lib)) == "/" lib { print $1 }' <<<"$resolved")
    [ -n "$path" ] && [ "$path" != "not" ] || fail "$lib ($name) is not found on this system"
    # A layer library of the package itself.
    [[ $(readlink -f "$path") == "$(readlink -f "$root")"/* ]] && continue
    package=$(owner "$path") || fail "no installed package holds $path ($lib)"
    depends_on "$package" || fail "$lib ($name) comes from $package, which Depends does not name"
  done
}
check_needed "$program"
for layer in "$root"/usr/lib/shopdesk/*.so; do
  [ -e "$layer" ] && check_needed "$layer"
done
for package in libqt6sql6-sqlite libqt6sql6-psql; do
  depends_on "$package" || fail "Depends does not name $package"
done

# Start the installed program, with libraries and plugins of the system only,
# until its login window shows. The timeout only ends a program that hangs.
home=$tmp/home
mkdir -p "$home"
env -u LD_LIBRARY_PATH -u QT_PLUGIN_PATH HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen \
  timeout 300 "$program" --exit-at-login >"$tmp/stdout" 2>"$tmp/stderr"
code=$?
if [ $code -ne 0 ] || ! grep -qx 'shopdesk: login window shown' "$tmp/stdout"; then
  cat "$tmp/stdout" "$tmp/stderr"
  [ $code -eq 124 ] && fail "the installed program did not reach its login window (ended by timeout)"
  fail "the installed program did not reach its login window (exit code $code)"
fi
echo "the installed program reached its login window"

# /usr/bin holds no version.ini, so the run directory is the user's.
[ -f "$home/data/shopdesk/version.ini" ] || fail "no version.ini in XDG_DATA_HOME/shopdesk"
[ -f "$home/data/shopdesk/data/data.db" ] || fail "no data/data.db in XDG_DATA_HOME/shopdesk"
[ ! -e "$root/usr/bin/version.ini" ] && [ ! -e "$root/usr/bin/data" ] || fail "the program wrote next to itself in usr/bin"
echo "PASS"
