#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when any is missing.
# Only acts when run as root; otherwise it reports what is missing and carries on. The install
# test packs, installs and checks the Debian package (dpkg-dev for its dependencies, lintian,
# man-db for the pages, systemd for systemd-analyze, logrotate for the packaged snippet,
# libseccomp-dev for the program that applies the service's sandbox without systemd); CI also
# runs shellcheck on the scripts, the tests of meshconfig read its JSON with jq, and the
# monitoring file is read by Prometheus's own parser (python3-prometheus-client), and lnode's
# binkd export is read by binkd itself.
set -euo pipefail
packages=(cmake g++ make libgtest-dev zip unzip arc arj lhasa p7zip-full faketime time clang libclang-rt-14-dev ccache
          dpkg-dev lintian man-db systemd logrotate libseccomp-dev shellcheck jq python3-prometheus-client binkd)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages (install them as root): ${missing[*]}" >&2
  exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
