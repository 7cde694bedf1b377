# Shared set-up of ./run and ./test: installs what the build needs (only when
# something is missing) and configures a build folder once.

LORIMUND_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages needed to build and run the program.
LORIMUND_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev qt6-translations-l10n
  libgif-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev
  fonts-liberation2
)

# Extra packages of the test build: the test and benchmark libraries, muparser (the
# benchmarks' peer), clang with libFuzzer (the clang build and the fuzz targets) and pdftoppm
# (the PDF pictures are looked at as pages).
LORIMUND_TEST_PACKAGES=(
  poppler-utils
  libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev
  clang libclang-rt-dev
)

# Extra packages for looking at the program without a display.
LORIMUND_SCREEN_PACKAGES=(xvfb xauth x11-utils imagemagick)

# Extra packages for building the Debian package (dpkg-shlibdeps, the PNG icons) and checking it.
LORIMUND_PACKAGE_PACKAGES=(dpkg-dev file librsvg2-bin)
LORIMUND_PACKAGE_CHECK_PACKAGES=(appstream desktop-file-utils man-db)

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      printf '%s\n' "$p"
    fi
  done
}

ensure_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages: $(echo $missing)"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# configure_build DIR ARGS... : configures DIR with Ninja unless it is configured already
# with the same ARGS (a folder configured by an older script gets the new options).
configure_build() {
  local dir="$1"; shift
  local stamp="$dir/.lorimund-configure-args"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$*" ]; then
    cmake -S "$LORIMUND_ROOT" -B "$dir" -G Ninja "$@"
    printf '%s' "$*" > "$stamp"
  fi
}

# Parallel jobs of the build and the test run: LORIMUND_JOBS when set, else one per core.
build_jobs() {
  if [ -n "${LORIMUND_JOBS:-}" ]; then echo "$LORIMUND_JOBS"; return; fi
  nproc 2>/dev/null || echo 2
}
