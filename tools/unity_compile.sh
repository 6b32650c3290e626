#!/usr/bin/env bash
# Compiler launcher of the unity builds (CMakeLists.txt, DYRO_UNITY): runs the
# compile command it is given. A unity group that does not compile because
# two of its files clash (a name both keep in an anonymous namespace, a using
# directive that makes another file's name ambiguous) is compiled in parts
# instead: the group is cut in front of every file that reported an error, so
# that no such file follows the one it clashed with, and the parts' objects are
# joined into the group's object. A file that does not compile on its own fails
# the build with its own errors.
set -uo pipefail

args=("$@")
src="" obj="" dep="" target=""
for ((i = 0; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -c) src=${args[i + 1]} ;;
    -o) obj=${args[i + 1]} ;;
    -MF) dep=${args[i + 1]} ;;
    -MT) target=${args[i + 1]} ;;
  esac
done
case "$src" in
  */Unity/unity_*_cxx.cxx) ;;
  *) exec "$@" ;;
esac

# Messages that tell two files of a group apart from a fault of one file.
clash='redefinition of|is ambiguous|conflicting declaration|ambiguating new declaration'

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
if "$@" 2>"$errors"; then
  cat "$errors" >&2
  exit 0
fi
if ! grep -Eq "$clash" "$errors"; then
  cat "$errors" >&2
  exit 1
fi

files=()
parts=()
deps=()
count=0

# The member files of `unity` that the errors in $errors arose in: the lines
# of `unity` that the include chains name, as indexes into its includes.
erring_members() {
  local unity=$1
  local lines
  lines=$(grep -o "${unity##*/}:[0-9]*" "$errors" | cut -d: -f2 | sort -un)
  local n=0 line
  while IFS=: read -r line _; do
    grep -qx "$line" <<<"$lines" && echo "$n"
    n=$((n + 1))
  done < <(grep -n '^#include' "$unity")
}

# Compiles the files given as one part; where they clash, in parts cut in
# front of each file that reported an error (halves where that tells nothing).
compile_part() {
  local members=("$@")
  local part="$obj.part$count"
  count=$((count + 1))
  printf '#include "%s"\n' "${members[@]}" >"$part.cxx"
  local cmd=() j
  for ((j = 0; j < ${#args[@]}; j++)); do
    case "${args[j]}" in
      -c) cmd+=(-c "$part.cxx"); j=$((j + 1)) ;;
      -o) cmd+=(-o "$part.o"); j=$((j + 1)) ;;
      -MF) cmd+=(-MF "$part.d"); j=$((j + 1)) ;;
      -MT) cmd+=(-MT "$part.o"); j=$((j + 1)) ;;
      *) cmd+=("${args[j]}") ;;
    esac
  done
  if "${cmd[@]}" 2>"$errors"; then
    cat "$errors" >&2
    parts+=("$part.o")
    [ -n "$dep" ] && deps+=("$part.d")
    rm -f "$part.cxx"
    return 0
  fi
  rm -f "$part.o" "$part.d"
  if ((${#members[@]} == 1)) || ! grep -Eq "$clash" "$errors"; then
    rm -f "$part.cxx"
    cat "$errors" >&2
    return 1
  fi
  split_and_compile "$part.cxx" "${members[@]}"
  local ok=$?
  rm -f "$part.cxx"
  return $ok
}

# Compiles `members` (the includes of `unity`, whose errors are in $errors)
# in parts.
split_and_compile() {
  local unity=$1
  shift
  local members=("$@")
  local cuts=(0) k
  for k in $(erring_members "$unity"); do
    ((k > 0)) && cuts+=("$k")
  done
  if ((${#cuts[@]} == 1)); then
    cuts+=($((${#members[@]} / 2)))
  fi
  cuts+=("${#members[@]}")
  for ((k = 0; k + 1 < ${#cuts[@]}; k++)); do
    compile_part "${members[@]:cuts[k]:cuts[k + 1]-cuts[k]}" || return 1
  done
}

mapfile -t files < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$src")
if ! split_and_compile "$src" "${files[@]}"; then
  rm -f "${parts[@]}" "${deps[@]}"
  exit 1
fi
echo "note: ${src##*/}: names clash between its files; compiled in ${#parts[@]} parts" >&2
ld -r -o "$obj" "${parts[@]}" || exit 1
if [ -n "$dep" ]; then
  # One rule for the group's object: the group's file and every header any
  # part read (the parts' own files are gone).
  {
    printf '%s: %s' "${target:-$obj}" "$src"
    sed -e 's/^[^:]*://' -e 's/\\$//' "${deps[@]}" | tr -s ' \t' '\n\n' |
      grep -v -e '^$' -e '\.part[0-9]*\.cxx$' | sort -u | awk '{ printf " \\\n  %s", $0 }'
    printf '\n'
  } >"$dep"
fi
rm -f "${parts[@]}" "${deps[@]}"
