#!/usr/bin/env bash
# Compiler launcher of the check that every batched source compiles on its own (CMakeLists.txt,
# tafelwerk_compile_alone). Called as: syntax_only.sh <clang++, or "none"> <compiler> <arguments>.
# It checks the source for its syntax and declarations only, and leaves an empty object file where
# the build expects one, so that the check runs again only when the source or a header of it changes.
# With clang++ at hand the check runs there: clang loads a precompiled header in a third of the time
# gcc does, and loading it is most of the check's work; where clang finds fault, gcc's check decides. The header (the target's own, from the same
# flags) is made once per set of flags, beside gcc's, under a lock, since the checks run in parallel.
# A compiler warning is not this check's business (the build proper shows them); an error is.
set -euo pipefail
clang="$1"
shift
out=
source=
pch_text=
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    -o) out="$2"; shift 2 ;;
    -c) source="$2"; shift 2 ;;
    -include)
      if [[ "$2" == */cmake_pch.hxx ]]; then pch_text="$2"; else args+=("$1" "$2"); fi
      shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
compiler="${args[0]}"
flags=("${args[@]:1}")
if [ "$clang" = none ]; then
  "$compiler" "${flags[@]}" ${pch_text:+-include "$pch_text"} -fsyntax-only -w -c "$source"
else
  # What gcc alone knows, or what changes nothing for a check of the syntax.
  cflags=()
  skip_next=0
  for flag in "${flags[@]}"; do
    if [ $skip_next = 1 ]; then cflags+=("$flag"); skip_next=0; continue; fi
    case "$flag" in
      -fpch-preprocess | -Winvalid-pch | -fsanitize=* | -fno-sanitize-recover=* | -g*) ;;
      -MD | -MMD) cflags+=("$flag") ;;
      -MT | -MF) cflags+=("$flag"); skip_next=1 ;;
      *) cflags+=("$flag") ;;
    esac
  done
  pch_args=()
  if [ -n "$pch_text" ]; then
    # The header's flags: those of the source without its dependency file.
    hflags=()
    skip_next=0
    for flag in "${cflags[@]}"; do
      if [ $skip_next = 1 ]; then skip_next=0; continue; fi
      case "$flag" in
        -MD | -MMD) ;;
        -MT | -MF) skip_next=1 ;;
        *) hflags+=("$flag") ;;
      esac
    done
    key=$(printf '%s\n' "${hflags[@]}" | md5sum | cut -c1-12)
    pch="$pch_text.clang-$key.pch"
    (
      flock 9
      if [ ! -s "$pch" ] || [ "$pch_text" -nt "$pch" ]; then
        "$clang" -w "${hflags[@]}" -x c++-header "$pch_text" -o "$pch.part"
        mv "$pch.part" "$pch"
      fi
    ) 9>"$pch.lock"
    pch_args=(-include-pch "$pch")
  fi
  # clang 14 turns away some C++20 that gcc takes (a structured binding caught by a lambda): the
  # verdict is gcc's, asked only when clang finds fault.
  if ! "$clang" -w "${cflags[@]}" "${pch_args[@]}" -fsyntax-only -c "$source" 2>/dev/null; then
    "$compiler" "${flags[@]}" ${pch_text:+-include "$pch_text"} -fsyntax-only -w -c "$source"
  fi
fi
if [ -n "$out" ]; then
  : >"$out"
fi
