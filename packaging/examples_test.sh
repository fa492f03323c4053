#!/usr/bin/env bash
# Runs every example of the manual pages and of the user manual, in the order written, on a
# new store in a new home folder, as a user who just installed the program would:
#   examples_test.sh TAIYI_CLI MAN_PAGE... MANUAL_HTML
# Examples are the "taiyi-cli ..." lines between .EX and .EE of a manual page and the lines
# of <pre class="example"> blocks of the manual.  Each must exit 0; failures are listed.
set -uo pipefail
cli=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift

examples() { # the example lines of one file
  case $1 in
    *.html)
      awk '/<pre class="example">/ {on = 1; next} /<\/pre>/ {on = 0} on && /^taiyi-cli / {print}' "$1" |
        sed 's/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g'
      ;;
    *)
      awk '/^\.EX/ {on = 1; next} /^\.EE/ {on = 0} on && /^taiyi\\-cli / {print}' "$1" |
        sed 's/\\-/-/g'
      ;;
  esac
}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# The program as a user runs it: by name, from a folder of its own, with a home of its own.
mkdir -p "$root/bin" "$root/home"
ln -s "$cli" "$root/bin/taiyi-cli"

failed=0
count=0
for file in "$@"; do
  # Each file's examples run on a new store, in a new working folder.
  work=$(mktemp -d "$root/work.XXXX")
  home=$(mktemp -d "$root/home.XXXX")
  while IFS= read -r line; do
    count=$((count + 1))
    if ! output=$(cd "$work" && env -u TAIYI_DATA_DIR -u XDG_DATA_HOME HOME="$home" \
      PATH="$root/bin:$PATH" bash -c "$line" </dev/null 2>&1 >/dev/null); then
      echo "$(basename "$file"): $line" >&2
      echo "$output" | sed 's/^/    /' >&2
      failed=$((failed + 1))
    fi
  done < <(examples "$file")
done

if [ "$count" -eq 0 ]; then
  echo "no examples found" >&2
  exit 1
fi
if [ "$failed" -gt 0 ]; then
  echo "$failed of $count examples failed" >&2
  exit 1
fi
echo "all $count examples ran"
