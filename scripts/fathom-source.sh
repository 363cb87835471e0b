#!/usr/bin/env bash
# Fetches Debian's fathom source package (the tablebase kit) into DIR, once,
# and prints the folder of the unpacked sources.  The cross builds compile the
# kit from it with their own compiler; nothing of it goes into the repository.
# apt's source command needs a deb-src entry: when the system has none, one is
# added for the same Debian archives and suites as its deb entries.
#   bash scripts/fathom-source.sh DIR
set -euo pipefail
dir="$1"
mkdir -p "$dir"
find_unpacked() { find "$dir" -mindepth 3 -maxdepth 3 -path '*/src/tbprobe.c' -printf '%h\n' -quit | xargs -r dirname; }

src="$(find_unpacked)"
if [ -z "$src" ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  if ! apt-get source --print-uris fathom >/dev/null 2>&1; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      # Debian's own archives in deb822 form: the same stanzas with the source type.
      sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee /etc/apt/sources.list.d/vrel-deb-src.sources >/dev/null
    else
      grep -hs '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/vrel-deb-src.list >/dev/null
    fi
    $SUDO apt-get update -qq || true
  fi
  # Quiet when the fetch works; its messages are shown when it fails.
  if ! log="$(cd "$dir" && apt-get source -qq fathom 2>&1)"; then
    printf '%s\n' "$log" >&2
    exit 1
  fi
  src="$(find_unpacked)"
fi
[ -n "$src" ] || { echo "fathom-source: no unpacked fathom sources in $dir" >&2; exit 1; }
echo "$src"
