#!/usr/bin/env bash
# The folders of src/ are floors: a file may include only from its own floor
# or the floors below it, and no feature includes the shell (src/app).
# Prints every include that breaks this and exits 1 if there is any.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root/src"

# Floor of a path relative to src/ (the longest matching prefix wins), in
# $piso: no subshell per include, the tree has thousands of them.
floor() {
    case "$1" in
        common/*) piso=0 ;;
        db/*) piso=1 ;;
        reporting/ui/*) piso=3 ;;
        reporting/*|ui/*) piso=2 ;;
        app/*) piso=5 ;;
        load/*|reception/*|institutions/*|contracts/*|export/*|reports/*|query/*) piso=4 ;;
        *) piso=9 ;;
    esac
}

# Two folders of one floor that must not see each other.
siblings_apart() {
    case "$1|$2" in
        reporting/*\|ui/*|ui/*\|reporting/*) return 0 ;;
    esac
    return 1
}

bad=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    [[ "$rest" =~ include[[:space:]]*\"([^\"]+)\" ]] || continue
    target=${BASH_REMATCH[1]}
    [ -f "$target" ] || continue  # a header of the same folder or of a library
    floor "$file"; from=$piso
    floor "$target"; to=$piso
    if [ "$to" -gt "$from" ]; then
        echo "$file includes $target: floor $to above floor $from"; bad=1
    elif [ "$from" -ne 5 ] && [[ "$target" == app/* ]]; then
        echo "$file includes $target: only the shell includes src/app"; bad=1
    elif [ "$from" -eq "$to" ] && siblings_apart "$file" "$target"; then
        echo "$file includes $target: reporting and ui do not see each other"; bad=1
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' . \
           | sed -E 's#^\./##; s#^([^:]+):[0-9]+:#\1:#')

if [ "$bad" -ne 0 ]; then
    echo "Includes across floors found." >&2
    exit 1
fi
echo "Floors: every include points down."
