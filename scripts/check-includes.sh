#!/usr/bin/env bash
# The layers' one-way rule, read from the #include lines of the product
# code: each folder includes its own headers and those of the layers below
# it (runtime, catalog, conversion, then the command line or the window,
# which also uses its controls), and only the window and its controls
# include Qt. Prints every include that breaks the rule and fails when
# there is one. Argument: the source tree (by default this one).
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}

declare -A below=(
  [runtime]="runtime"
  [catalog]="runtime catalog"
  [conversion]="runtime catalog conversion"
  [cli]="runtime catalog conversion cli"
  [controls]="controls"
  [window]="runtime catalog conversion controls window"
)
with_qt=" controls window "
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'

broken=0
for layer in "${!below[@]}"; do
  while IFS=: read -r file line text; do
    if [[ $text =~ $include\"([^\"/]+)/ ]]; then
      used=${BASH_REMATCH[1]}
      if [[ " ${below[$layer]} " != *" $used "* ]]; then
        echo "$file:$line: $layer includes $used: $text"
        broken=1
      fi
    elif [[ $text =~ $include\<Q && $with_qt != *" $layer "* ]]; then
      echo "$file:$line: $layer includes Qt: $text"
      broken=1
    fi
  done < <(find "$root/$layer" -name '*.h' -o -name '*.cpp' | sort | xargs grep -n -H -E "$include" || true)
done
exit $broken
