# Sourced by the other scripts.

# require_packages NAME...: installs those of the Debian packages that are missing. Where it
# cannot, it names them and goes on, since the same tools may have come from somewhere else.
require_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0

  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq)
  ((EUID == 0)) || apt=(sudo -n "${apt[@]}")
  if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } \
    </dev/null >&2; then
    echo "Could not install these Debian packages; if the next step fails, install them or their" \
      "equivalents: ${missing[*]}" >&2
  fi
}

readonly BUILD_PACKAGES=(cmake make g++)
readonly TEST_PACKAGES=(libgtest-dev zlib1g-dev python3 gzip unzip 7zip)
