# Sourced by the keyring wrappers: a throw-away home for the run, removed at exit, and no display
# (so no unlock prompt can ever wait for a person).
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.local/share" "$home/.cache" "$home/.config"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config
unset DISPLAY WAYLAND_DISPLAY
