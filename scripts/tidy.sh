#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the sources of a configured and built tree
# (compile_commands.json; the build makes the moc files the sources include). Any finding fails.
#   scripts/tidy.sh [build] [file...]
# Only the sources changed since the last run that passed are checked: a source is changed when it,
# or a header of this tree it includes (ninja's record of the last build), differs from the commit
# that run stood on. A tree with no record of a passing run (a fresh clone, as in CI), a changed
# .clang-tidy or CMakeLists.txt, another clang-tidy, or ONDREVO_TIDY_ALL=1 checks every source.
# Files named after the build directory are checked whatever the record says, and leave it alone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json; configure first" >&2; exit 2; }
tidy=$(command -v clang-tidy || command -v clang-tidy-14) || { echo "tidy: clang-tidy is not installed" >&2; exit 2; }
stamp=$build/tidy-passed
head=$(git rev-parse HEAD)
version=$("$tidy" --version | tr -s ' \n' ' ')
# The program's own sources only: moc's generated files are not ours to change.
mapfile -t all < <(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "_autogen/" not in entry["file"]:
        print(entry["file"])' "$build/compile_commands.json" | sort -u)

# The sources whose check the last passing run no longer vouches for; all of them when it cannot tell.
changed_sources() {
  local base= stamped_version=
  if [[ -f $stamp ]]; then
    base=$(sed -n 1p "$stamp")
    stamped_version=$(sed -n 2p "$stamp")
  fi
  if [[ "${ONDREVO_TIDY_ALL:-}" == 1 || -z $base || $stamped_version != "$version" ]] ||
    ! git cat-file -e "$base^{commit}" 2>/dev/null || [[ ! -f $build/build.ninja ]]; then
    printf '%s\n' "${all[@]}"
    return
  fi
  local top
  top=$(git rev-parse --show-toplevel)
  local -a changed
  mapfile -t changed < <({
    git diff --name-only "$base" --
    git ls-files --others --exclude-standard
  } | sort -u | sed "s|^|$top/|")
  local f
  for f in "${changed[@]}"; do
    case $f in
      */.clang-tidy | */CMakeLists.txt)
        printf '%s\n' "${all[@]}"
        return
        ;;
    esac
  done
  ((${#changed[@]})) || return 0
  # Each object's sources and headers as the last build read them; a source is changed when any is.
  python3 - "$build" "${changed[@]}" <<'EOF'
import json, os, subprocess, sys
build, changed = sys.argv[1], {os.path.realpath(p) for p in sys.argv[2:]}
sources = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    if "_autogen/" in entry["file"]:
        continue
    output = entry.get("output") or entry["command"].split(" -o ", 1)[1].split()[0]
    sources[os.path.abspath(os.path.join(entry["directory"], output))] = entry["file"]
deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True, check=True).stdout
hit, source = set(), None
for line in deps.splitlines():
    if line and not line[0].isspace():
        target = os.path.abspath(os.path.join(build, line.split(":", 1)[0]))
        source = sources.get(target)
    elif source and source not in hit:
        path = line.strip()
        if not os.path.isabs(path):
            path = os.path.join(build, path)
        if os.path.realpath(path) in changed:
            hit.add(source)
for source in sources.values():
    # A source the last build did not record (new since then) is checked too.
    if os.path.realpath(source) in changed:
        hit.add(source)
print("\n".join(sorted(hit)))
EOF
}

if (($#)); then
  files=("$@")
  record=false
else
  mapfile -t files < <(changed_sources | sed '/^$/d')
  record=true
fi
echo "clang-tidy: ${#files[@]} of ${#all[@]} files"
if ((${#files[@]})) && ! printf '%s\0' "${files[@]}" | xargs -0 -n 2 -P "$(nproc)" "$tidy" -p "$build" --quiet; then
  echo "clang-tidy: findings above (fix them, or disable a check that is noise in .clang-tidy with its reason)" >&2
  exit 1
fi
if $record; then
  printf '%s\n%s\n' "$head" "$version" >"$stamp"
fi
