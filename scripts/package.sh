#!/usr/bin/env bash
# Builds the Debian package build/dolmira_<version>_<arch>.deb and checks it with lintian.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
command -v lintian >/dev/null || {
  sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends lintian
}
cd "$here/build"
cpack -G DEB >/dev/null
deb="$(ls -t dolmira_*.deb | head -n 1)"
echo "package: build/$deb"
# LibreOffice is recommended, never required: the program starts and works without it.
if dpkg-deb -f "$deb" Depends | tr ',' '\n' | grep -Eiq '^ *(libreoffice|ure|uno-|libuno)'; then
  echo "the package depends on LibreOffice: $(dpkg-deb -f "$deb" Depends)" >&2
  exit 1
fi
# The package ships its own overrides (usr/share/lintian/overrides/dolmira, with the reasons):
# plain lintian checks it as any user's would. Errors fail the build; warnings are shown.
dpkg-deb -c "$deb" | grep -q ' \./usr/share/lintian/overrides/dolmira$' || {
  echo "the package does not ship its lintian overrides" >&2
  exit 1
}
lintian --fail-on error "$deb"
