# The files each layout holds, one relative path a line, sorted; sourced by the tests.

host_layout() {
    printf '%s\n' CMP/compare DRV/dravel FAQ/faq
    for i in 0 1 2 3 4 5 6 7 8 9; do echo "FAQ/faq0$i.rtf"; done
}

# The package, relative to its prefix /usr.
package_layout() {
    {
        host_layout | sed 's|^|lib/orbelin-tools/|'
        printf '%s\n' bin/compare-list bin/dravel-list bin/orbelin-host \
            libexec/orbelin-tools/orbelin-ask-files \
            share/orbelin-tools/English.lng share/orbelin-tools/Greek.lng \
            share/applications/orbelin-compare.desktop share/applications/orbelin-dravel.desktop \
            share/applications/orbelin-faq.desktop share/icons/hicolor/scalable/apps/orbelin-tools.svg \
            share/doc/orbelin-tools/changelog.gz share/doc/orbelin-tools/copyright \
            share/lintian/overrides/orbelin-tools \
            share/man/man1/compare-list.1.gz share/man/man1/dravel-list.1.gz share/man/man1/orbelin-host.1.gz
    } | LC_ALL=C sort
}

# files_under DIR: every file below DIR, relative, sorted.
files_under() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

# same_files WHAT EXPECTED ACTUAL: fails with a diff when the lists differ.
same_files() {
    if [ "$2" != "$3" ]; then
        echo "$1: the files differ from the expected ones (- expected, + found):"
        diff <(echo "$2") <(echo "$3") | grep '^[<>]' | sed 's/^</-/; s/^>/+/'
        return 1
    fi
}

# Every shared library of the program is found.
links_resolve() {
    local missing
    missing=$(ldd "$1" | grep 'not found' || true)
    [ -z "$missing" ] || { echo "$1: $missing"; return 1; }
}
