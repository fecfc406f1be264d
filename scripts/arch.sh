# Sourced by the scripts: which Windows architecture the tests and the program
# run as on this host. Lorvane is a 32-bit program and is always built as one;
# a host whose kernel cannot execute 32-bit code (IA-32 emulation off) cannot
# start 32-bit Wine, so there the same sources are also built for x86_64 and
# run under 64-bit Wine. LORVANE_RUN_ARCH=i686|x86_64 overrides the probe.
lorvane_run_arch() {
  if [ -n "${LORVANE_RUN_ARCH:-}" ]; then
    echo "$LORVANE_RUN_ARCH"
  elif [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo i686
  else
    echo x86_64
  fi
}

# The build folder of an architecture: build/ for the 32-bit program.
lorvane_build_dir() { # arch
  if [ "$1" = i686 ]; then
    echo "${LORVANE_BUILD:-$HERE/build}"
  else
    echo "${LORVANE_BUILD:-$HERE/build}/$1"
  fi
}

# The cache of cross-built dependencies of an architecture.
lorvane_deps_cache() { # arch
  if [ "$1" = i686 ]; then
    echo "${LORVANE_DEPS_CACHE:-$HOME/.cache/lorvane-deps}"
  else
    echo "${LORVANE_DEPS_CACHE:-$HOME/.cache/lorvane-deps}-$1"
  fi
}
