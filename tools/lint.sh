#!/usr/bin/env bash
# Checks the conventions tools can hold: the layout of every C and C++ file
# (.clang-format), the naming of the sources (.clang-tidy, through the compile
# commands of a build), one namespace per program, CMake folders added by name,
# and every gtest binary and fuzz target added through cmake/orbelin_tests.cmake.
# Usage: tools/lint.sh [BUILD_DIR]  (default build/, configured and built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${LINT_JOBS:-2}
status=0

# The C and C++ files of the project; samples/ holds a compiled sample as it was written.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- common dravel compare faq tools tests bench | grep -E '\.(c|cpp|h)$')
else
    mapfile -t files < <(find common dravel compare faq tools tests bench -name '*.c' -o -name '*.cpp' -o -name '*.h' | sort)
fi

echo "lint: layout of ${#files[@]} files"
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "lint: run clang-format -i on the files above" >&2
    status=1
fi

echo "lint: namespaces and CMake folders"
python3 - "${files[@]}" <<'EOF' || status=1
import os, re, sys

# The namespace each folder's code lives in; main() and what only main.cpp
# holds stay global.
owners = [
    ("tests/support/qt/", "orbelin::test"), ("tests/support/common/", "orbelin::test"), ("tests/common/", "orbelin::test"),
    ("tests/compare/", "compare::test"), ("tests/faq/", "faq::test"), ("tests/", "dravel::test"),
    ("tools/dravel_list/", "dravel"), ("tools/compare_list/", "compare"), ("tools/", "orbelin"),
    ("common/", "orbelin"), ("dravel/", "dravel"), ("compare/", "compare"), ("faq/", "faq"),
]
failed = False
for path in sys.argv[1:]:
    owner = next((ns for prefix, ns in owners if path.startswith(prefix)), None)
    # C sources (the programs some tests compile) have no namespaces.
    if owner is None or path.endswith(".c"):
        continue
    opened = set(re.findall(r"^namespace ([a-z_:]+) \{", open(path, encoding="utf-8").read(), re.M))
    if opened - {owner} or (not opened and os.path.basename(path) != "main.cpp"):
        print(f"{path}: opens namespace {', '.join(sorted(opened)) or '(none)'}; its folder's is {owner}")
        failed = True

# Every folder with a CMakeLists.txt is added by name from the nearest folder
# above it that has one: none is skipped quietly, none is reached through a variable.
lists = sorted(os.path.join(d, "CMakeLists.txt") for d, _, names in os.walk(".")
               if "CMakeLists.txt" in names and not d.startswith(("./build", "./.git")))
texts = {path: open(path, encoding="utf-8").read() for path in lists}
for path, text in texts.items():
    for call in re.findall(r"add_subdirectory\(([^)]*)\)", text):
        if "$" in call:
            print(f"{path}: add_subdirectory({call}) names its folder through a variable")
            failed = True
    if re.search(r"if\s*\(\s*(NOT\s+)?EXISTS", text):
        print(f"{path}: a folder or file that may be missing is skipped quietly (if(EXISTS ...))")
        failed = True
    # Every gtest binary and fuzz target goes through the functions of cmake/orbelin_tests.cmake.
    if "gtest_discover_tests(" in text:
        print(f"{path}: registers a gtest binary itself; use orbelin_add_gtest")
        failed = True
    if "-fsanitize=fuzzer" in text:
        print(f"{path}: builds a fuzz target itself; use orbelin_add_fuzz_target")
        failed = True
for path in lists:
    folder = os.path.dirname(path)
    if folder == ".":
        continue
    parent = os.path.dirname(folder)
    while not os.path.exists(os.path.join(parent, "CMakeLists.txt")):
        parent = os.path.dirname(parent)
    name = os.path.relpath(folder, parent)
    if not re.search(r"add_subdirectory\(\s*" + re.escape(name) + r"\s*\)", texts[os.path.join(parent, "CMakeLists.txt")]):
        print(f"{path}: not added by add_subdirectory({name}) in {os.path.join(parent, 'CMakeLists.txt')}")
        failed = True
sys.exit(1 if failed else 0)
EOF

# The naming check reads how each source is compiled. A source that passed is
# checked again only when it, any of the project's headers, its compile command
# or .clang-tidy changes: what passed is remembered by a hash of all of these in
# the build folder.
if [ ! -f "$build/compile_commands.json" ]; then
    echo "lint: no $build/compile_commands.json: configure and build first" >&2
    exit 1
fi
cache=${ORBELIN_LINT_CACHE:-$build/lint-cache}
python3 - "$build" "$jobs" "$cache" <<'EOF' || { echo "lint: the naming check failed (see .clang-tidy)" >&2; status=1; }
import concurrent.futures, hashlib, json, os, re, subprocess, sys

build, jobs, cache = sys.argv[1], int(sys.argv[2]), sys.argv[3]
folders = ("common", "dravel", "compare", "faq", "tools")
sources = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = os.path.relpath(os.path.join(entry["directory"], entry["file"]))
    if path.split(os.sep)[0] in folders:
        sources[path] = entry.get("command") or " ".join(entry["arguments"])
version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
shared = hashlib.sha256(version + open(".clang-tidy", "rb").read())
for folder in folders:
    for directory, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            if name.endswith(".h"):
                header = os.path.join(directory, name)
                shared.update(header.encode() + open(header, "rb").read())
os.makedirs(cache, exist_ok=True)
noise = re.compile(r"^\d+ warnings?( and \d+ errors?)? generated\.$|^Suppressed \d+ warnings|^Use -header-filter")


def check(path):
    key = shared.copy()
    key.update(os.path.abspath(path).encode() + sources[path].encode() + open(path, "rb").read())
    stamp = os.path.join(cache, key.hexdigest())
    if os.path.exists(stamp):
        return True, ""
    run = subprocess.run(["clang-tidy", "-p", build, "--quiet", path], capture_output=True, text=True)
    said = "\n".join(l for l in (run.stdout + run.stderr).splitlines() if l and not noise.match(l))
    if run.returncode == 0:
        open(stamp, "w").close()
    return run.returncode == 0, said


with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    results = list(pool.map(check, sorted(sources)))
print(f"lint: naming in {len(results)} sources and their headers ({jobs} jobs)")
for _, said in results:
    if said:
        print(said)
sys.exit(0 if all(passed for passed, _ in results) else 1)
EOF
exit $status
