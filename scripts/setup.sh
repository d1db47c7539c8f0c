#!/usr/bin/env bash
# Installs every Debian package listed in packages.txt that is not installed yet, and makes the
# German locale the program's users run (de_DE.UTF-8) when the system lacks it.
# Runs as root or through sudo; does nothing when everything is there.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$top/packages.txt" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
german_locale() {
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'
}
if [ ${#missing[@]} -eq 0 ] && german_locale; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Missing packages or locale and neither root nor sudo: ${missing[*]} de_DE.UTF-8" >&2
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ! german_locale; then
  echo "Making the locale de_DE.UTF-8"
  "${sudo[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
