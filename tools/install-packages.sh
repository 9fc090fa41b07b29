#!/usr/bin/env bash
# Installs the Debian packages listed in tools/debian-packages.txt (asks for sudo when not root).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
packages=$(grep -v '^\s*#' "$here/debian-packages.txt" | tr '\n' ' ')

sudo_cmd=""
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd="sudo"
fi

export DEBIAN_FRONTEND=noninteractive
$sudo_cmd apt-get update -q
# shellcheck disable=SC2086
$sudo_cmd apt-get install -y --no-install-recommends $packages
