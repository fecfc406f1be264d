#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine, and
# cross-builds the picture libraries and GoogleTest for i686 Windows (and for
# x86_64 Windows on a host that cannot run 32-bit code, see arch.sh) into a
# cache in the user's home. Idempotent; needs no standard input.
#   scripts/setup.sh            what the build, the run and the tests need
#   scripts/setup.sh --peers    that, and the two diagram programs that the
#                               side-by-side export benchmark runs
#                               (benchmarks/peers/run.sh), Dia and Inkscape
set -euo pipefail
HERE=$(cd "$(dirname "$0")/.." && pwd)
. "$HERE/scripts/progress.sh"
. "$HERE/scripts/arch.sh"

export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo -E"

PACKAGES=(
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine32 wine64 xvfb x11-utils xauth openbox cmake ninja-build make googletest ccache dpkg-dev locales
  python3 python3-olefile python3-pil imagemagick libtiff-tools giflib-tools netpbm icoutils libgsf-bin
  fonts-liberation fonts-wine xdotool ghostscript
)
# The peers of the export benchmark, never for the tests.
if [ "${1:-}" = --peers ]; then
  PACKAGES+=(dia inkscape)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  missing+=(wine32)
fi

# Source lines: a copy of the machine's own Debian package sources, as deb-src.
SRC_LIST=/etc/apt/sources.list.d/lorvane-deb-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
  tmp=$(mktemp)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$tmp"
  else
    # Old one-line format: turn each "deb" line into a deb822 stanza.
    grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null | grep -i debian |
      awk '{ sub(/^deb +(\[[^]]*\] +)?/, ""); uri=$1; suite=$2; $1=""; $2="";
             sub(/^ +/, ""); printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n", uri, suite, $0 }' > "$tmp"
  fi
  $SUDO install -m 644 "$tmp" "$SRC_LIST"
  rm -f "$tmp"
  need_update=1
fi

LOGS=$(mktemp -d)
trap 'rm -rf "$LOGS"' EXIT
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  progress_quiet "setup: reading the package lists" "$LOGS/apt-update.log" $SUDO apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
  progress_quiet "setup: installing ${#missing[@]} packages (${missing[*]:0:6} ...)" "$LOGS/apt-install.log" \
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  say "setup: packages installed"
fi

# A locale whose Windows ANSI code page is 1252.
if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf8$'; then
  $SUDO sed -i 's/^# *\(en_US.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  progress_quiet "setup: making the locale en_US.UTF-8" "$LOGS/locale.log" $SUDO locale-gen
fi

# ---- cross-built libraries ------------------------------------------------
# The recipe's mark, part of the cache's key: change it whenever the way the
# libraries are built changes (options, flags, steps), so that they are built
# anew; it stays when only the caching changes.
RECIPE=adc41523
RUN_ARCH=$(lorvane_run_arch)

src_version() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -n 1
}
V_ZLIB=$(src_version zlib)
V_JPEG=$(src_version libjpeg-turbo)
V_PNG=$(src_version libpng1.6)
V_TIFF=$(src_version tiff)
V_GTEST=$(dpkg-query -W -f='${Version}' googletest)

# Sources are fetched once, for every architecture that needs building.
SOURCES=""
declare -A FETCHED=()
fetch() { # package, folder prefix -> sets SRC to the unpacked source folder
  # Newest version first; a mirror may lack the sources of a security update,
  # so older versions of the same package are tried in turn.
  # FETCHED[package] is the version fetched.
  local v
  [ -n "$SOURCES" ] || { SOURCES=$(mktemp -d); trap 'rm -rf "$LOGS" "$SOURCES"' EXIT; }
  SRC=$(find "$SOURCES" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1)
  [ -z "$SRC" ] || return 0
  for v in $(apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -rV -u); do
    if PROGRESS_FAILURE_EXPECTED=1 progress_quiet "setup: fetching the sources of $1 $v" "$LOGS/$1.fetch.log" \
         sh -c 'cd "$1" && apt-get source -q --only-source "$2=$3"' - "$SOURCES" "$1" "$v"; then
      SRC=$(find "$SOURCES" -maxdepth 1 -mindepth 1 -type d -name "$2*" | head -n 1)
      FETCHED[$1]=$v
      return 0
    fi
    say "setup: the sources of $1 $v are not on the mirror; trying the version before"
  done
  echo "setup: no sources of $1 could be fetched; the last attempt said:" >&2
  cat "$LOGS/$1.fetch.log" >&2
  exit 1
}

# The cache's key: the compiler, the versions of the sources and the recipe.
deps_key() { # gcc version, zlib, jpeg, png, tiff, gtest or "no"
  local key="gcc$1-z$2-j$3-p$4-t$5-$RECIPE"
  [ "$6" = no ] || key="$key-g$6"
  echo "$key" | tr -c 'A-Za-z0-9.+\n-' '_'
}

build_deps() { # arch: i686 or x86_64; GoogleTest only for the architecture the tests run as
  local ARCH=$1 TARGET=$1-w64-mingw32 TESTS=$2
  local TOOLCHAIN="$HERE/cmake/toolchain-$ARCH-mingw.cmake"
  local V_CC KEY LISTED CACHE_ROOT PREFIX WORK JOBS GT=no
  V_CC=$($TARGET-gcc-posix -dumpversion)
  [ "$TESTS" = no ] || GT=$V_GTEST
  CACHE_ROOT=$(lorvane_deps_cache "$ARCH")
  # The newest versions the mirror lists name a link to the build made of
  # what could be fetched then: an older version where the newest's sources
  # were missing. The build itself is named by what it was built from.
  LISTED="listed-$(deps_key "$V_CC" "$V_ZLIB" "$V_JPEG" "$V_PNG" "$V_TIFF" "$GT")"
  # A build with GoogleTest serves one that needs none, and stays: built
  # over, the other builds of this architecture lost their test library.
  if [ "$GT" = no ]; then
    local WITH_TESTS
    WITH_TESTS="listed-$(deps_key "$V_CC" "$V_ZLIB" "$V_JPEG" "$V_PNG" "$V_TIFF" "$V_GTEST")"
    [ ! -f "$CACHE_ROOT/$WITH_TESTS/.complete" ] || LISTED=$WITH_TESTS
  fi

  # A build from before the link was named by the listed versions: it is
  # taken as it is.
  if [ ! -e "$CACHE_ROOT/$LISTED" ] && [ -f "$CACHE_ROOT/${LISTED#listed-}/.complete" ]; then
    ln -sfn "${LISTED#listed-}" "$CACHE_ROOT/$LISTED"
  fi
  if [ -f "$CACHE_ROOT/$LISTED/.complete" ]; then
    PREFIX=$(readlink -f "$CACHE_ROOT/$LISTED")
    say "setup: [$ARCH] libraries cached in $PREFIX"
  else
    fetch zlib zlib-
    local SRC_ZLIB=$SRC
    fetch libjpeg-turbo libjpeg-turbo-
    local SRC_JPEG=$SRC
    fetch libpng1.6 libpng1.6-
    local SRC_PNG=$SRC
    fetch tiff tiff-
    local SRC_TIFF=$SRC
    KEY=$(deps_key "$V_CC" "${FETCHED[zlib]}" "${FETCHED[libjpeg-turbo]}" "${FETCHED[libpng1.6]}" \
      "${FETCHED[tiff]}" "$GT")
    PREFIX="$CACHE_ROOT/$KEY"
  fi
  if [ ! -f "$PREFIX/.complete" ]; then
    say "setup: [$ARCH] cross-building the libraries into $PREFIX"
    WORK=$(mktemp -d)
    rm -rf "$PREFIX"
    mkdir -p "$PREFIX"
    JOBS=$(nproc)
    local CMAKE_COMMON=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release
                        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
                        -DCMAKE_FIND_ROOT_PATH="$PREFIX;/usr/$TARGET"
                        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
    cmake_lib() { # source dir, build name, cmake args...
      local src=$1 name=$2
      shift 2
      cmake -S "$src" -B "$WORK/build-$name" "${CMAKE_COMMON[@]}" "$@" &&
        cmake --build "$WORK/build-$name" -j "$JOBS" &&
        cmake --install "$WORK/build-$name"
    }
    zlib_lib() { # source dir: static only
      cd "$1" || return 1
      make distclean >/dev/null 2>&1 || true # the other architecture's objects
      CHOST=$TARGET CC=$TARGET-gcc-posix AR=$TARGET-ar RANLIB=$TARGET-ranlib \
        CFLAGS="-O2 -msse2 -mfpmath=sse" ./configure --static --prefix="$PREFIX" &&
        make -j "$JOBS" libz.a && make install
    }

    progress_quiet "setup: [$ARCH] building zlib" "$LOGS/zlib-$ARCH.log" zlib_lib "$SRC_ZLIB"

    # libjpeg-turbo with the classic 6b interface.
    progress_quiet "setup: [$ARCH] building libjpeg-turbo" "$LOGS/jpeg-$ARCH.log" \
      cmake_lib "$SRC_JPEG" jpeg -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF \
      -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF -DWITH_JAVA=OFF

    # libpng against our zlib.
    progress_quiet "setup: [$ARCH] building libpng" "$LOGS/png-$ARCH.log" \
      cmake_lib "$SRC_PNG" png -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
      -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"

    # libtiff with JPEG and deflate, nothing else.
    progress_quiet "setup: [$ARCH] building libtiff" "$LOGS/tiff-$ARCH.log" \
      cmake_lib "$SRC_TIFF" tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF \
      -Djpeg=ON -Dzlib=ON -Dold-jpeg=OFF -Djbig=OFF -Dlerc=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF \
      -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg12=OFF \
      -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
      -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$PREFIX/include"

    # GoogleTest from the sources Debian's package installs.
    if [ "$TESTS" != no ]; then
      progress_quiet "setup: [$ARCH] building GoogleTest $V_GTEST" "$LOGS/gtest-$ARCH.log" \
        cmake_lib /usr/src/googletest gtest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
    fi

    touch "$PREFIX/.complete"
    rm -rf "$WORK"
  fi
  ln -sfn "$(basename "$PREFIX")" "$CACHE_ROOT/$LISTED"
  ln -sfn "$PREFIX" "$CACHE_ROOT/current"
  # Older builds and their links are of no further use.
  find "$CACHE_ROOT" -mindepth 1 -maxdepth 1 ! -name "$(basename "$PREFIX")" ! -name "$LISTED" ! -name current \
    -exec rm -rf {} +
}

# The 32-bit program is always built; the tests are built for the architecture
# they run as (see arch.sh).
if [ "$RUN_ARCH" = i686 ]; then
  build_deps i686 yes
else
  build_deps i686 no
  build_deps "$RUN_ARCH" yes
fi
