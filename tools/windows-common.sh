# Shared by tools/test-windows and tools/package-windows (sourced, not run):
# the MinGW-w64 toolchain, the libraries built for Windows, the static Qt, the
# project's configure, and Wine.
#
# Below build/windows, kept from one run to the next:
#   libyaml/     libyaml's source as Debian ships it (tools/fetch-debian-source)
#                and its build
#   googletest/  GoogleTest built from Debian's /usr/src/googletest
#   prefix/      both, and CLI11's headers, installed for the project's configure
#   logs/        each step's output, kept
# The static Qt lives outside the checkout (tools/windows-qt).

windows_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
windows_out=$windows_root/build/windows
windows_prefix=$windows_out/prefix
windows_toolchain=$windows_root/cmake/mingw-w64-x86_64.cmake
windows_jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$windows_out/logs"

# Debian 12 keeps Wine's 64-bit loader in Wine's library folder, not on PATH.
wine=""
for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
    if [[ -n "$candidate" && -x "$candidate" ]]; then
        wine=$candidate
        break
    fi
done
wineserver=/usr/lib/wine/wineserver64
[[ -x "$wineserver" ]] || wineserver=$(command -v wineserver || true)

windows_check_tools() {
    local missing=()
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
    [[ -n "$wine" ]] || missing+=(wine64)
    [[ -d /usr/src/googletest ]] || missing+=(googletest)
    [[ -d /usr/include/CLI ]] || missing+=(libcli11-dev)
    [[ -f /usr/share/wine/fonts/tahoma.ttf ]] || missing+=(fonts-wine)
    command -v Xvfb >/dev/null || missing+=(xvfb)
    command -v xdotool >/dev/null || missing+=(xdotool)
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "$(basename "$0"): missing ${missing[*]}; run tools/install-dependencies windows" >&2
        exit 1
    fi
}

# Runs a command with its output in a log, shown only when it fails.
quietly() {
    local log=$windows_out/logs/$1.log
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "$(basename "$0"): '$*' failed; the whole output is in $log" >&2
        exit 1
    fi
}

# libyaml, GoogleTest and CLI11 for Windows, each built again only when
# Debian's package changes.
windows_libraries() {
    local prefix=$windows_prefix toolchain=$windows_toolchain
    local libyaml_version
    libyaml_version=$(dpkg-query -W -f='${Version}' libyaml-dev 2>/dev/null || echo unknown)
    if [[ "$(cat "$prefix/libyaml-version" 2>/dev/null)" != "$libyaml_version" ]]; then
        echo "== Building libyaml for Windows"
        local source
        source=$(quietly libyaml-fetch "$windows_root/tools/fetch-debian-source" libyaml \
            "$windows_out/libyaml" && tail -n 1 "$windows_out/logs/libyaml-fetch.log")
        rm -rf "$windows_out/libyaml/build"
        quietly libyaml-configure cmake -S "$source" -B "$windows_out/libyaml/build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        quietly libyaml-build cmake --build "$windows_out/libyaml/build" --parallel "$windows_jobs"
        quietly libyaml-install cmake --install "$windows_out/libyaml/build"
        echo "$libyaml_version" >"$prefix/libyaml-version"
    fi

    local googletest_version
    googletest_version=$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)
    if [[ "$(cat "$prefix/googletest-version" 2>/dev/null)" != "$googletest_version" ]]; then
        echo "== Building GoogleTest for Windows"
        rm -rf "$windows_out/googletest"
        quietly googletest-configure cmake -S /usr/src/googletest -B "$windows_out/googletest" \
            -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
        quietly googletest-build cmake --build "$windows_out/googletest" --parallel "$windows_jobs"
        quietly googletest-install cmake --install "$windows_out/googletest"
        echo "$googletest_version" >"$prefix/googletest-version"
    fi

    # CLI11 is headers only: Debian's headers and CMake package, copied so
    # that the cross build does not see the host's /usr/include.
    local cli11_version
    cli11_version=$(dpkg-query -W -f='${Version}' libcli11-dev 2>/dev/null || echo unknown)
    if [[ "$(cat "$prefix/cli11-version" 2>/dev/null)" != "$cli11_version" ]]; then
        rm -rf "$prefix/include/CLI" "$prefix/share/cmake/CLI11"
        mkdir -p "$prefix/include" "$prefix/share/cmake"
        cp -R /usr/include/CLI "$prefix/include/CLI"
        cp -R /usr/share/cmake/CLI11 "$prefix/share/cmake/CLI11"
        echo "$cli11_version" >"$prefix/cli11-version"
    fi
}

# Configures the whole project for Windows in folder $1 with build type $2;
# the programs go to $1/bin. Further arguments go to CMake. Needs
# windows_libraries and $windows_qt.
windows_configure() {
    local build=$1 type=$2
    shift 2
    quietly "configure-$(basename "$build")" cmake -S "$windows_root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$windows_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$windows_toolchain" \
        -DCMAKE_BUILD_TYPE="$type" -DKESTRUNE_BUILD_BENCH=OFF \
        -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin" \
        -Dyaml_DIR="$windows_prefix/cmake" -DGTest_DIR="$windows_prefix/lib/cmake/GTest" \
        -DCLI11_DIR="$windows_prefix/share/cmake/CLI11" "$@"
}

# A fresh Wine prefix in $WINEPREFIX, quiet, with Tahoma (which Wine's own
# dialogs and Qt's Windows fonts expect) in its font folder.
windows_wine_prefix() {
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" GTEST_COLOR=no
    windows_stop_wine
    rm -rf "$WINEPREFIX"
    quietly wineboot "$wine" wineboot --init
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

windows_stop_wine() { [[ -z "$wineserver" ]] || "$wineserver" -k 2>/dev/null || true; }

# A folder of the host's fonts for Qt's offscreen platform, which a static Qt
# looks for below its own prefix unless told otherwise: Latin and Chinese.
windows_font_folder() {
    local fonts=$windows_out/fonts
    mkdir -p "$fonts"
    for font in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
        /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc; do
        [[ -f "$font" ]] && ln -sf "$font" "$fonts/"
    done
    echo "$fonts"
}
