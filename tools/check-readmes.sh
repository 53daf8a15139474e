#!/usr/bin/env bash
# Checks that every file a README names exists. A name in backticks that looks
# like a file (it has a file extension, or a folder part) is looked up beside the
# README, below the README's folder and from the root of the tree; `name.*`
# matches any extension. Names with a placeholder in capitals (`out/NAME.rtf`),
# options, URLs and the build's installation folder (`bin/...`) are not files
# of the tree.
# A line starting "Decisions:" names sections of docs/decisions.md by their
# titles in double quotes; each must be a section title there.
# Lists the names that are missing and exits non-zero then.
#   tools/check-readmes.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

mapfile -t readmes < <(git ls-files -- 'README.md' '*/README.md')
failed=0
for readme in "${readmes[@]}"; do
    dir=$(dirname "$readme")
    # Backticked names: a word of letters, digits, '_', '-', '.', '/' and '*'.
    while IFS= read -r name; do
        case "$name" in
            -* | bin/* | *://* | *'$'* | *'<'* | *NAME* | *POSITION* | *EXAMPLE* | *INPUT* | *OUTPUT* | *FILE*) continue ;;
        esac
        # A file name: an extension of the tree's kinds, or a path with a folder part.
        if [[ ! "$name" =~ \.(cpp|h|c|txt|md|sh|cmake|kvx|pi|json|py|clang-format)$ && ! "$name" =~ \.\*$ \
              && ! "$name" =~ ^(calc|dialog|platform|host|tests|tools|docs|examples|\.ci)(/|$) ]]; then
            continue
        fi
        name=${name%/}
        found=0
        for base in "$dir" "."; do
            # shellcheck disable=SC2086  # the name may end in .* on purpose
            if compgen -G "$base/$name" >/dev/null; then
                found=1
                break
            fi
        done
        if [ "$found" -eq 0 ] && [[ "$name" != */* ]]; then
            if [ -n "$(find "$dir" -path "$root/build" -prune -o -name "$name" -print -quit 2>/dev/null)" ]; then
                found=1
            fi
        fi
        if [ "$found" -eq 0 ]; then
            echo "$readme: names \`$name\`, which does not exist"
            failed=1
        fi
    done < <(grep -o '`[A-Za-z0-9_./*-]*`' "$readme" | tr -d '`' | sort -u)
    # Sections of docs/decisions.md the README points to.
    while IFS= read -r title; do
        if ! grep -qxF "### $title" docs/decisions.md && ! grep -qxF "## $title" docs/decisions.md; then
            echo "$readme: points to the section \"$title\", which docs/decisions.md does not have"
            failed=1
        fi
    done < <(grep '^Decisions:' "$readme" | grep -o '"[^"]*"' | tr -d '"')
done
if [ "$failed" -ne 0 ]; then
    echo "check-readmes: mend the READMEs above (or the names they give)" >&2
fi
exit "$failed"
