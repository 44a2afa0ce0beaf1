#!/usr/bin/env bash
# Checks the Debian package that scripts/package-deb.sh left in build-deb/:
# installs it with apt-get, runs both installed programs from an empty folder
# with an empty home (the report byte for byte against build/merovil-cli on
# the shipped Dane/, or $MEROVIL_BUILD_DIR's), then purges it and checks that
# none of its files or folders is left. Needs root (or sudo) and a system
# without Merovil installed. Every step runs; the ones that failed are listed
# at the end (exit 1).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MEROVIL_BUILD_DIR:-build}

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
deb=$PWD/build-deb/merovil_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
  echo "check-deb: no $deb; build it first (scripts/package-deb.sh)" >&2
  exit 1
fi
if [ ! -x "$build/merovil-cli" ]; then
  echo "check-deb: no $build/merovil-cli to compare with; build first (scripts/setup.sh)" >&2
  exit 1
fi
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "check-deb: installing a package needs root or sudo" >&2
  exit 1
fi
if dpkg-query -W -f='${db:Status-Status}' merovil 2>/dev/null | grep -qv '^not-installed$'; then
  echo "check-deb: merovil is already installed; remove it first (apt-get purge merovil)" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
elsewhere=$scratch/cwd # an empty working directory
home=$scratch/home     # an empty home
runtime=$scratch/runtime
mkdir -p "$elsewhere" "$home" "$runtime"
chmod 700 "$runtime"

failed=()
# step NAME COMMAND...: runs the command with its output in a log; prints the
# log only when it fails.
step() {
  local name=$1
  shift
  local log=$scratch/step.log
  if "$@" >"$log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    sed 's/^/        | /' "$log"
    failed+=("$name")
  fi
}

apt() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -y -q "$@"
}

# The installed programs as a user starts them: from the empty folder, with
# the empty home and nothing else of this shell's environment.
run_clean() {
  (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 "$@")
}

step "apt-get install $(basename "$deb")" apt install "$deb"
dpkg -L merovil >"$scratch/files" 2>/dev/null || true

completions=$(pkg-config --variable=completionsdir bash-completion)
has_layout() {
  local path missing=0
  for path in /usr/bin/merovil /usr/bin/merovil-cli /usr/share/merovil/Dane/Opis.frd \
    /usr/share/merovil/Dane/Imiona.frd /usr/share/merovil/Dane/Nazw.frd /usr/share/merovil/opis.html \
    /usr/share/man/man1/merovil.1.gz /usr/share/man/man1/merovil-cli.1.gz "$completions/merovil-cli" \
    /usr/share/applications/org.example.merovil.desktop /usr/share/metainfo/org.example.merovil.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/merovil.png /usr/share/icons/hicolor/scalable/apps/merovil.svg \
    /usr/share/doc/merovil/copyright; do
    grep -qxF "$path" "$scratch/files" || { echo "not in the package: $path"; missing=1; }
  done
  # Tahoma comes from fonts-wine, not from a copy of ours.
  if grep -Ei '\.(ttf|otf)$|/fonts/' "$scratch/files"; then
    echo "the package holds a font"
    missing=1
  fi
  return $missing
}
step "files where Debian wants them, no font" has_layout

same_report() {
  local expected=$scratch/expected.txt actual=$scratch/actual.txt
  "$build/merovil-cli" --data "$PWD/Dane" generate --seed 7 --count 9 >"$expected"
  run_clean merovil-cli generate --seed 7 --count 9 >"$actual"
  cmp "$expected" "$actual" && [ -s "$actual" ]
}
step "merovil-cli generate --seed 7 --count 9: the build's report, byte for byte" same_report

# Hostile bases (broken encodings, odd tags, NULs, a Ctrl-Z) give the
# installed program the same reports, findings and exit status as the build.
same_on_hostile() {
  local dir name args words expected_status actual_status differs=0 built
  built=$(realpath "$build/merovil-cli")
  for dir in "$PWD"/tests/data/check/*/; do
    name=$(basename "$dir")
    for args in "generate --seed 3 --count 40" "check" "stats"; do
      read -ra words <<<"$args"
      expected_status=0
      run_clean "$built" --data "$dir" "${words[@]}" >"$scratch/expected" 2>&1 || expected_status=$?
      actual_status=0
      run_clean merovil-cli --data "$dir" "${words[@]}" >"$scratch/actual" 2>&1 || actual_status=$?
      if ! cmp -s "$scratch/expected" "$scratch/actual" || [ "$expected_status" != "$actual_status" ]; then
        echo "differs: $name: $args"
        differs=1
      fi
    done
  done
  return $differs
}
step "hostile bases: the build's reports, findings and exit status" same_on_hostile

uses_installed_base() {
  local out
  out=$(run_clean merovil-cli data)
  printf '%s\n' "$out"
  grep -qF /usr/share/merovil/Dane <<<"$out"
}
step "merovil-cli data names /usr/share/merovil/Dane" uses_installed_base

step "merovil --version" run_clean merovil --version

# The window on a virtual display for a few seconds: it must still be up
# (an error box would be too, so also nothing on stderr, where a missing
# contact base is listed), have Wine's Tahoma from fonts-wine open (FreeType
# maps the font file), and leave the empty home empty.
window_runs() {
  local err=$scratch/window.err
  # shellcheck disable=SC2016 # expanded by the inner sh
  run_clean xvfb-run -a sh -c 'merovil 2>"$1" & pid=$!
    sleep 5
    kill -0 $pid || { echo "the window did not stay up"; exit 1; }
    cp /proc/$pid/maps "$2"
    grep -q /usr/share/wine/fonts/tahoma.ttf "$2" || echo "no Tahoma from /usr/share/wine/fonts open"
    kill $pid' _ "$err" "$scratch/window.maps" >"$scratch/window.out"
  cat "$scratch/window.out" "$err"
  [ ! -s "$scratch/window.out" ] && [ ! -s "$err" ] && [ -z "$(ls -A "$home")" ]
}
if command -v xvfb-run >/dev/null && [ -f /usr/share/wine/fonts/tahoma.ttf ]; then
  step "the window starts on Xvfb with Wine's Tahoma" window_runs
else
  echo "skip    the window on Xvfb (needs xvfb, xauth and fonts-wine)"
fi

# Every library the programs load (the window's, plugins included, as it ran
# above) belongs to a package that merovil depends on, directly or through
# others: the package needs none of the build's packages at run time.
# libX11 opens libXcursor (with libXrender) by itself where it is installed,
# for cursor themes; without it the X server's cursors show.
optional_libraries='libXcursor\.so|libXrender\.so'
libraries_from_depends() {
  local closure=$scratch/closure libs=$scratch/libs lib path pkgs found missing=0
  local -A owner=()
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances merovil | grep -v '^ ' | tr -d '<>' | sort -u >"$closure"
  {
    ldd /usr/bin/merovil /usr/bin/merovil-cli | grep -o ' /[^ ]*' | tr -d ' '
    if [ -f "$scratch/window.maps" ]; then awk '$6 ~ /\.so/ { print $6 }' "$scratch/window.maps"; fi
  } | sort -u | grep -Ev "$optional_libraries" >"$libs"
  echo "$(wc -l <"$libs") libraries, $(wc -l <"$closure") packages in the dependencies"
  # dpkg knows each file under one name, /lib or /usr/lib: ask for both, at once.
  while IFS= read -r line; do
    owner[${line#*: }]=${line%%: *}
  done < <(sed 's|^/usr/|/|; p; s|^/|/usr/|' "$libs" | sort -u | xargs dpkg -S 2>/dev/null | grep -v '^diversion')
  while IFS= read -r lib; do
    found=none
    for path in "$lib" "${lib#/usr}" "/usr$lib"; do
      pkgs=${owner[$path]:-}
      if [ -n "$pkgs" ]; then
        found=${pkgs%%,*}
        found=${found%%:*}
        break
      fi
    done
    if ! grep -qxF "$found" "$closure"; then
      echo "$lib: from $found, which merovil does not depend on"
      missing=1
    fi
  done <"$libs"
  return $missing
}
step "the libraries it loads come from its dependencies" libraries_from_depends

step "apt-get purge merovil" apt purge merovil

nothing_left() {
  local path left=0
  if dpkg -L merovil >/dev/null 2>&1; then
    echo "dpkg still lists files of merovil"
    left=1
  fi
  while IFS= read -r path; do
    [ "$path" != /. ] || continue
    [ -e "$path" ] || [ -L "$path" ] || continue
    # A folder that other packages share (/usr/share/man/man1) stays.
    if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then
      continue
    fi
    echo "left behind: $path"
    left=1
  done <"$scratch/files"
  return $left
}
step "nothing of it left after the purge" nothing_left

echo
if ((${#failed[@]})); then
  echo "check-deb: ${#failed[@]} step(s) failed:"
  printf '  %s\n' "${failed[@]}"
  exit 1
fi
echo "check-deb: all steps passed"
