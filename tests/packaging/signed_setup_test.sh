#!/usr/bin/env bash
# Packs the Windows setup signed with a certificate made here, checks every
# signature with osslsigncode, and lets the signed setup unpack its package
# under Wine: the signature behind the package must not hide it.
#   signed_setup_test.sh BUILD_DIR DVPACK WINE VELVADECK_EXE INSTALL_EXE UNINSTALL_EXE
set -euo pipefail
build=$1 dvpack=$2 wine=$3 game=$4 setup=$5 removal=$6
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {
  if "$@"; then echo "ok: ${*: -1}"; else echo "FAILED: $*" >&2; failures=$((failures + 1)); fi
}

openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Drovanix Test/O=Drovanix" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null

VELVADECK_EXE="$game" INSTALL_EXE="$setup" UNINSTALL_EXE="$removal" DVPACK_EXE="$dvpack" \
STRIP=x86_64-w64-mingw32-strip LINES_FILE="$game.lines" \
SIGN_KEY="$work/key.pem" SIGN_CERT="$work/cert.pem" \
  "$top/packaging/make-setup.sh" "$build" "$work/velvadeck-setup.exe" >/dev/null

verified() { osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1 | grep -q "^Signature verification: ok"; }
refused() { ! verified "$1"; }
for program in "$work/velvadeck-setup.exe-stage/program/Velvadeck.exe" \
               "$work/velvadeck-setup.exe-stage/program/Uninstall.exe" \
               "$work/velvadeck-setup.exe-stage/install" "$work/velvadeck-setup.exe"; do
  check verified "$program"
done

# One changed byte breaks the signature.
cp "$work/velvadeck-setup.exe" "$work/changed.exe"
printf 'X' | dd of="$work/changed.exe" bs=1 seek=1000 conv=notrunc 2>/dev/null
check refused "$work/changed.exe"

# The signed setup still finds its package and unpacks it.
"$wine" "$work/velvadeck-setup.exe" --extract-only "$(winepath -w "$work/out" 2>/dev/null || echo "Z:$work/out")" \
  >/dev/null 2>&1 || true
unpacked() { [ -f "$work/out/setup.ini" ] && [ -f "$work/out/setup.pck" ]; }
check unpacked "$work/out/setup.ini"

echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
