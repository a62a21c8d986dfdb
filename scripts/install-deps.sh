#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing (Debian, as root).
# With "demo": only what building qzl and the stand-ins needs (scripts/demo.sh).
set -euo pipefail
packages=(cmake make g++ cpp pkg-config libncurses-dev nettle-dev)
if [ "${1:-}" != demo ]; then
  packages+=(libgtest-dev libbenchmark-dev tmux clang libclang-rt-dev
    python3  # the archive tests read it with Python's csv module, as the README shows
    gcc bison flex  # with libncurses-dev, these build the real engine for .ci/run
    dpkg-dev file  # cpack -G DEB: dpkg-shlibdeps finds what the package depends on
    chromium poppler-utils tidy)  # the results page: rendered headless, its text extracted, validated
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
