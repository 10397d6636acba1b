# The checks of the rilocal scripts: count what holds, name what fails, and a scratch folder.
fails=0; passes=0
check() {  # name, condition result
    if [ "$2" -eq 0 ]; then passes=$((passes + 1)); else fails=$((fails + 1)); echo "FAIL: $1"; fi
}
tmp="$(mktemp -d)"; trap 'rm -rf "$tmp"' EXIT
