#!/usr/bin/env bash
# scripts/run on a machine where nothing is installed yet: the missing Debian
# packages are asked for before the build is configured, and a wrong option
# still ends it before anything is installed. apt-get, dpkg-query, sudo,
# locale and cmake are stand-ins that write what they were asked into a log,
# so nothing is installed or built for real.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fresh-machine.XXXXXX")
trap 'rm -rf "$work"' EXIT
fakes="$work/fakes"
log="$work/log"
mkdir -p "$fakes" "$work/build"
: >"$log"

fake() { # fake <name> <body>
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$fakes/$1"
  chmod +x "$fakes/$1"
}
fake dpkg-query 'exit 1' # nothing is installed
fake sudo 'exec "$@"'
fake apt-get "echo \"apt-get \$*\" >>'$log'"
fake locale-gen "echo locale-gen >>'$log'"
fake locale 'printf "hu_HU.utf8\nen_US.utf8\nes_MX.utf8\n"'
fake cmake "echo \"cmake \$*\" >>'$log'; exit 3" # the build stops here

fail() {
  echo "FAIL: $*" >&2
  echo "--- what was asked:" >&2
  cat "$log" >&2
  exit 1
}

status=0
PATH="$fakes:$PATH" KV_RUN_BUILD_DIR="$work/build" "$root/scripts/run" --offscreen >"$work/out" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "scripts/run went on although the configure step failed"
install_line=$(grep -n '^apt-get install' "$log" | head -1 | cut -d: -f1)
cmake_line=$(grep -n '^cmake' "$log" | head -1 | cut -d: -f1)
[ -n "$install_line" ] || fail "scripts/run did not install the missing packages"
[ -n "$cmake_line" ] || fail "scripts/run did not reach the configure step"
[ "$install_line" -lt "$cmake_line" ] || fail "the packages came after the configure step"
for package in cmake ninja-build qt6-base-dev libxlsxwriter-dev; do
  grep '^apt-get install' "$log" | grep -qw -- "$package" || fail "$package was not asked for"
done

# A wrong option ends it with its usage before anything is installed.
: >"$log"
status=0
PATH="$fakes:$PATH" KV_RUN_BUILD_DIR="$work/build" "$root/scripts/run" --bogus >"$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a wrong option ended with status $status, not 2"
grep -q '^usage: scripts/run' "$work/out" || fail "a wrong option printed no usage"
[ ! -s "$log" ] || fail "a wrong option installed or built something"
echo "fresh machine: packages first, then the build"
