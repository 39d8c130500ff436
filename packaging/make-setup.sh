#!/usr/bin/env bash
# Builds the delivered setup program from a build tree:
#   packaging/make-setup.sh BUILD_DIR OUT
# BUILD_DIR must hold the built velvadeck, install, uninstall and dvpack. The
# program folder and the setup folder are staged in OUT-stage/ (kept for
# inspection); OUT is a stripped install with the setup folder appended.
# The Windows setup is packed the same way from the Windows programs, with
# this machine's dvpack (DVPACK_EXE), the cross toolchain's strip (STRIP) and
# the game's line table (LINES_FILE), which its error report reads.
# Windows programs are signed (Authenticode, with osslsigncode) when SIGN_KEY
# and SIGN_CERT name a private key and its certificate (PEM or DER); the
# key's passphrase, if any, is read from the file SIGN_PASSWORD_FILE, and
# SIGN_TIMESTAMP (a time-stamping server's address) adds a time stamp. The
# game, the uninstaller and install are signed before they are packed, the
# finished setup last: its signature lies behind the package, where the
# installer knows to look past it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT" >&2
  exit 2
fi

here="$(cd "$(dirname "$0")" && pwd)"
top="$(cd "$here/.." && pwd)"
build="$(cd "$1" && pwd)"
out="$2"
stage="$out-stage"
strip="${STRIP:-strip}"

# The programs where CMake puts them; VELVADECK_EXE, INSTALL_EXE, UNINSTALL_EXE
# and DVPACK_EXE name other files.
velvadeck="${VELVADECK_EXE:-$build/game/shell/velvadeck}"
install="${INSTALL_EXE:-$build/installer/main/install}"
uninstall="${UNINSTALL_EXE:-$build/uninstaller/uninstall}"
dvpack="${DVPACK_EXE:-$build/tools/pack/dvpack}"

# The faces the game asks for (Times New Roman, Arial, Arial Black, Impact,
# MS Sans Serif, System) as the free fonts it maps them to, and its fallback.
fonts=(
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf
  /usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
)
# The wizard draws with Liberation Sans only. They lie flat in the setup
# folder: the installer's clean-up does not descend into sub-folders.
wizard_fonts=(
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
)

signing() { [ -n "${SIGN_KEY:-}" ] || [ -n "${SIGN_CERT:-}" ]; }

# Signs the Windows program $1 in place.
sign() {
  signing || return 0
  [ "$(head -c 2 "$1")" = "MZ" ] || return 0  # only Windows programs carry a signature
  local args=(sign -certs "$SIGN_CERT" -key "$SIGN_KEY" -h sha256 -n "Velvadeck"
              -i "https://velvadeck.drovanix.example/")
  if [ -n "${SIGN_PASSWORD_FILE:-}" ]; then args+=(-readpass "$SIGN_PASSWORD_FILE"); fi
  if [ -n "${SIGN_TIMESTAMP:-}" ]; then args+=(-ts "$SIGN_TIMESTAMP"); fi
  rm -f "$1.signed"
  osslsigncode "${args[@]}" -in "$1" -out "$1.signed" >/dev/null || fail "could not sign $1"
  mv "$1.signed" "$1"
}

fail() {
  echo "make-setup: $*" >&2
  exit 1
}

need_file() {
  [ -f "$1" ] || fail "$1 is missing: $2"
}

check_inputs() {
  need_file "$velvadeck" "build the target velvadeck"
  need_file "$install" "build the target install_program"
  need_file "$uninstall" "build the target uninstall_program (the uninstaller is not part of this tree yet?)"
  need_file "$dvpack" "build the target dvpack"
  local font
  for font in "${fonts[@]}"; do
    need_file "$font" "install fonts-liberation2, fonts-bebas-neue and fonts-dejavu-core (scripts/install-deps)"
  done
  command -v "$strip" >/dev/null || fail "no $strip: install binutils"
  if [ -n "${LINES_FILE:-}" ]; then need_file "$LINES_FILE" "build the game's line table"; fi
  if signing; then
    [ -n "${SIGN_KEY:-}" ] && [ -n "${SIGN_CERT:-}" ] || fail "signing needs both SIGN_KEY and SIGN_CERT"
    need_file "$SIGN_KEY" "the private key to sign with"
    need_file "$SIGN_CERT" "the certificate to sign with"
    command -v osslsigncode >/dev/null || fail "no osslsigncode: install it (scripts/install-deps)"
  fi
}

# Joins the hard-wrapped lines of a paragraph into one, so a viewer wraps the
# text at its own width: a line continues the one before when that one is
# long prose (60 characters or more); rules and copyright lines stand alone.
reflow() {
  awk '
    function rule(s) { return s ~ /^[-=]+$/ }
    {
      line = $0
      if (held != "" && length(held) >= 60 && line != "" && !rule(line) && !rule(held) &&
          line !~ /^Copyright ([(]c[)]|[0-9])/) {
        sub(/^ +/, "", line)
        held = held " " line
        next
      }
      if (started) print held
      held = line
      started = 1
    }
    END { if (started) print held }
  '
}

# The licence the wizard shows and the installed program keeps: ours, then the fonts'.
write_licence() {
  {
    printf '\xEF\xBB\xBF'
    echo "Velvadeck steht unter der MIT-Lizenz; der englische Originaltext folgt."
    echo "Die mitgelieferten Schriftarten stehen unter ihren eigenen Lizenzen, die danach folgen."
    echo
    cat "$top/LICENSE"
    local text
    for text in "$here"/licences/*.txt; do
      echo
      echo
      cat "$text"
    done
  } | reflow | sed 's/$/\r/' >"$1"
}

stage_program() {
  local dir="$stage/program"
  mkdir -p "$dir/fonts" "$dir/icons"
  "$strip" --strip-all -o "$dir/Velvadeck.exe" "$velvadeck"
  "$strip" --strip-all -o "$dir/Uninstall.exe" "$uninstall"
  sign "$dir/Velvadeck.exe"
  sign "$dir/Uninstall.exe"
  cp "${fonts[@]}" "$dir/fonts/"
  cp "$here/licences/liberation.txt" "$dir/fonts/LICENSE-Liberation.txt"
  cp "$here/licences/bebas_neue.txt" "$dir/fonts/LICENSE-BebasNeue.txt"
  cp "$here/licences/dejavu.txt" "$dir/fonts/LICENSE-DejaVu.txt"
  cp "$here"/icons/velvadeck_*.png "$dir/icons/"
  # Shortcuts to a program show the picture of the same name beside it.
  cp "$here/icons/velvadeck_256.png" "$dir/Velvadeck.png"
  if [ -n "${LINES_FILE:-}" ]; then cp "$LINES_FILE" "$dir/Velvadeck.exe.lines"; fi
  write_licence "$dir/licence.txt"
  # The program file first: the uninstaller looks for it to know the game is there.
  "$dvpack" uninstall-data --name Velvadeck --version 0.15 --first Velvadeck.exe "$dir" >/dev/null
}

stage_setup() {
  local dir="$stage/setup"
  mkdir -p "$dir"
  cp "$here/setup.ini" "$here/deutsch.lng" "$here/side.bmp" "$here/header.ico" "$here/readme.txt" "$dir/"
  write_licence "$dir/licence.txt"
  cp "${wizard_fonts[@]}" "$dir/"
  "$dvpack" create "$dir/setup.pck" "$stage/program" >/dev/null
}

check_inputs
rm -rf "$stage"
mkdir -p "$stage" "$(dirname "$out")"
stage_program
stage_setup
"$strip" --strip-all -o "$stage/install" "$install"
sign "$stage/install"
"$dvpack" installer --stub "$stage/install" --payload "$stage/setup" -o "$out" >/dev/null
sign "$out"
chmod +x "$out"
echo "make-setup: wrote $out ($(stat -c %s "$out") bytes)"
