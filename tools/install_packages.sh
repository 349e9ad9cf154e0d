# Sourced by the set-up scripts. install_missing_packages [APT OPTIONS...] PACKAGE...: installs
# those of the Debian packages that are not installed yet, after one apt-get update, through sudo
# when not run as root; options before the packages (--no-install-recommends) go to apt-get install.
install_missing_packages() {
  local options=() missing=() p sudo=""
  while [[ ${1:-} == --* ]]; do
    options+=("$1")
    shift
  done
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "== installing ${missing[*]}"
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q)
  $sudo "${apt[@]}" update
  $sudo "${apt[@]}" install -y "${options[@]}" "${missing[@]}"
}
