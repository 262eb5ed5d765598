# A Wine session of its own, for scripts that run Windows programs (source this file).
#
#   wine_env_start LOGDIR   a fresh prefix (WINEPREFIX) made without the .NET and HTML-renderer
#                           installers' prompts, and a display of its own (Xvfb); every program
#                           then runs in the virtual desktop "shell" (with a taskbar,
#                           Shell_TrayWnd) of WINE_ENV_DESKTOP_SIZE (1024x768)
#   wine_env_run NAME ARGS  runs a Windows program, its output in LOGDIR/NAME.out and .err
#                           (files, never a pipe: Wine's console handling stalls on pipes); returns
#                           its exit code
#   wine_env_stop           ends the session's programs, the display, removes the prefix
#
# WINEDEBUG stays "-all" unless the caller set it. Each call of wine_env_start makes a new prefix,
# so runs never share state. Debian packages neither .NET nor the HTML renderer for Wine, so
# WINEDLLOVERRIDES keeps mscoree and mshtml off for the whole session too (unless the caller set
# it): otherwise Wine offers to download them, in a box that blocks the program asking.

wine_env_start() {
    WINE_ENV_LOGS=$1
    mkdir -p "$WINE_ENV_LOGS"
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/zr-wine-prefix.XXXXXX)
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=}
    export WINEARCH=win64
    local display
    for display in $(seq 91 190); do
        [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
    done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp \
        >"$WINE_ENV_LOGS/xvfb.out" 2>"$WINE_ENV_LOGS/xvfb.err" &
    WINE_ENV_XVFB=$!
    export DISPLAY=":$display"
    local waited=0
    until [ -e "/tmp/.X11-unix/X$display" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -gt 100 ]; then
            echo "wine-env: the display :$display did not come up" >&2
            return 1
        fi
    done
    # The prefix; the overrides keep wineboot from offering to install .NET and the renderer.
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i \
        >"$WINE_ENV_LOGS/wineboot.out" 2>"$WINE_ENV_LOGS/wineboot.err" || return 1
    wineserver -w
    # Every program in one virtual desktop named "shell", which has Wine's taskbar.
    wine_env_run reg-desktop reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f &&
        wine_env_run reg-desktop-size reg add 'HKCU\Software\Wine\Explorer\Desktops' \
            /v shell /d "${WINE_ENV_DESKTOP_SIZE:-1024x768}" /f
}

wine_env_run() {
    local name=$1
    shift
    wine "$@" >"$WINE_ENV_LOGS/$name.out" 2>"$WINE_ENV_LOGS/$name.err"
}

wine_env_stop() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    if [ -n "${WINE_ENV_XVFB:-}" ]; then
        kill "$WINE_ENV_XVFB" 2>/dev/null || true
        wait "$WINE_ENV_XVFB" 2>/dev/null || true
        WINE_ENV_XVFB=
    fi
}
