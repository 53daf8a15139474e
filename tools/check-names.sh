#!/usr/bin/env bash
# Checks the names of the functions the tree defines against the naming rule of
# the root README ("Names"). A function name passes when it is
#   - the project's own style: snake_case (`read_input`);
#   - a kept name, listed in tools/names-kept.txt (the routine, class-member and
#     interface names this program keeps from its design documents);
#   - an exported C entry of the delivered libraries, `LINTRA_` and PascalCase as the
#     design's `LINTRA_Calc` (hosts bind them by name);
#   - a constructor, destructor or operator;
#   - in the Qt front end (dialog/qtfrontend, qtloads, qttextdoc, qtbeam) and host/gui, the
#     toolkit's camelCase (overrides such as `paintEvent`);
# A name in the kept names' upper-case style that is not a kept name never passes, and
# there is no list of exceptions: a name that breaks the rule is renamed.
# Lists every function that breaks the rule and exits non-zero then.
#   tools/check-names.sh
# Needs Universal Ctags (Debian package universal-ctags).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
ctags="$(command -v ctags-universal || command -v ctags || true)"
if [ -z "$ctags" ] || ! "$ctags" --version 2>/dev/null | grep -q 'Universal Ctags'; then
    echo "check-names: Universal Ctags is not installed (Debian package universal-ctags)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree's sources (only the files git knows: no build folder, no scratch files).
git ls-files -- 'calc/*' 'dialog/*' 'platform/*' 'host/*' | grep -E '\.(cpp|h|c)$' >"$work/files"
# name<TAB>file<TAB>innermost class of its scope: every function definition.
"$ctags" --languages=C,C++ --map-C++=+.h --kinds-C++=f --kinds-C=f --fields=+s --extras=-F \
    -f - -L "$work/files" |
    awk -F'\t' '{
        scope = ""
        for (i = NF; i > 3; i--) if ($i ~ /^(class|struct|union):/) { scope = $i; sub(/^[a-z]+:/, "", scope); break }
        n = split(scope, parts, "::")
        print $1 "\t" $2 "\t" (n ? parts[n] : "")
    }' >"$work/functions"

sed -e '/^#/d' -e '/^$/d' tools/names-kept.txt >"$work/kept"
awk -F'\t' '
    FILENAME == ARGV[1] { kept[$1] = 1; next }
    {
        name = $1; file = $2; class = $3
        if (name ~ /^[a-z][a-z0-9_]*$/) next                       # snake_case
        if (name in kept) next
        if (name ~ /^LINTRA_[A-Z][A-Za-z]*$/) next                 # exported C entries
        if (name == class || name ~ /^~/ || name ~ /^operator/) next
        if (file ~ /^(dialog\/qt(frontend|loads|textdoc|beam)|host\/gui)\// && name ~ /^[a-z]+([A-Z][a-z0-9]*)+$/) next
        if (name ~ /^[A-Z][A-Z0-9_]*$/) {
            print file ": " name " is written like a kept name but is none (give it a snake_case name)"
            next
        }
        print file ": " name " is neither snake_case nor a kept name"
    }' "$work/kept" "$work/functions" | sort -u >"$work/faults"

if [ -s "$work/faults" ]; then
    cat "$work/faults"
    echo "check-names: $(wc -l <"$work/faults") function name(s) against the naming rule (README.md, \"Names\")" >&2
    exit 1
fi
