#!/usr/bin/env bash
# Usage: under_valgrind.sh PROGRAM [ARGUMENTS...]: runs a test program under
# valgrind's memcheck. It fails on any read or write of memory already freed or
# never given, and on a bad free, even inside Qt, whose libraries a sanitizer
# build does not instrument; or when the program itself fails. Uninitialised
# values and leaks are not looked at: the graphics stack, fontconfig and Qt have
# both by design. Skipped (77) without valgrind.
command -v valgrind >/dev/null || { echo "outil manquant : valgrind (voir tools/deps.sh)"; exit 77; }
exec valgrind --error-exitcode=99 --undef-value-errors=no --leak-check=no --num-callers=30 "$@"
