#!/usr/bin/env bash
# Installs the Debian 12 packages ORBEX builds and runs with, when missing.
set -euo pipefail
packages=(g++ cmake make ninja-build ccache pkg-config qt6-base-dev libqt6sql6-mysql qt6-charts-dev libgl-dev libmariadb-dev
          libxlsxwriter-dev libssl-dev mariadb-server mariadb-client openssl xdg-utils unzip fonts-liberation
          qt6-translations-l10n adwaita-icon-theme)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Instalando: ${missing[*]}"
sudo=()
[ "$(id -u)" = 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Debian's server package must not start the system server: ORBEX runs its own.
if [ ! -e /usr/sbin/policy-rc.d ] && [ "$(id -u)" = 0 ]; then
  printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d && chmod +x /usr/sbin/policy-rc.d && cleanup_policy=1
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
[ "${cleanup_policy:-}" = 1 ] && rm -f /usr/sbin/policy-rc.d
exit 0
