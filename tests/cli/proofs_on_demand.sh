#!/usr/bin/env bash
# The companion loads the analysis's proofs (librootfinder-analysis.so, with
# Arb, FLINT, MPFR and GMP linked in or as the shared libraries it needs)
# only for a run whose analysis it prints:
#   proofs_on_demand.sh ROOTFINDER_CLI OTHER_VERSION_MODULE
# (ROOTFINDER_CLI in the environment, when set, names the companion tested
# instead: the installed one). It links none of those libraries; a plain run,
# a run of the own equation without --analyse and --csv load none of them;
# --analyse loads the module, and of those libraries exactly the ones it
# needs, and prints what is proven; and with the module
# missing, not a library, or of another version (OTHER_VERSION_MODULE),
# --analyse still ends with status 0 and says why nothing was proven.
# What is loaded is read from the dynamic loader's own account (LD_DEBUG=files),
# which names every object it maps, dlopen's included, even in a process
# that ends within milliseconds.
set -euo pipefail
cli=${ROOTFINDER_CLI:-$1}
other_version=$2
proofs='librootfinder-analysis|libflint|libmpfr|libgmp'
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 "$@"; }

if ldd "$cli" | grep -E "$proofs"; then
  fail "rootfinder-cli links the libraries above"
fi

# The proofs' libraries that a run loads, one a line; a run for which the
# loader tells of no library at all (LD_DEBUG unheeded) fails.
loaded() {
  local account
  account=$(run env LD_DEBUG=files "$@" 2>&1 >/dev/null)
  grep -q 'file=libc\.so' <<<"$account" || fail "LD_DEBUG showed no library for: $*"
  grep -oE "file=[^ ]*($proofs)[^ ]*" <<<"$account" | sort -u || true
}
for arguments in "0 10 0.01 5" "--phi cos(x) 0 1 1e-6 1" "--csv --phi cos(x) 0 1 1e-6 1" \
  "--steffensen --phi cos(x) 0 1 1e-6 1"; do
  # shellcheck disable=SC2086
  found=$(loaded "$cli" $arguments)
  [ -z "$found" ] || fail "rootfinder-cli $arguments loads the proofs: $found"
  echo "rootfinder-cli $arguments: no proofs loaded"
done

# --analyse loads the module and, with it, exactly the proofs' libraries that
# the module needs: none where Arb, FLINT, MPFR and GMP are linked into it
# (scripts/build-linux-arb.sh), Debian's shared ones where they are not.
# shellcheck disable=SC2086
found=$(loaded "$cli" --analyse 0 10 0.01 5)
module_path=$(grep -oE 'file=/[^ ]*/librootfinder-analysis\.so' <<<"$found" | head -n 1) ||
  fail "--analyse did not load librootfinder-analysis.so: $found"
module_path=${module_path#file=}
needed=$(ldd "$module_path" | awk '{ print $1 }' | grep -E "$proofs" | sort -u) || true
with_it=$(grep -v librootfinder-analysis <<<"$found" | sed 's/^file=//; s|.*/||' | sort -u) || true
[ "$with_it" = "$needed" ] ||
  fail "--analyse loaded $(tr '\n' ' ' <<<"$with_it")beside the module, which needs $(tr '\n' ' ' <<<"$needed")"
echo "rootfinder-cli --analyse loads: $(tr '\n' ' ' <<<"$found")(the module needs: ${needed:-none of them})"
output=$(run "$cli" --analyse --phi 'cos(x)' 0 1 1e-6 1)
for line in '^Достаточное условие сходимости \(q < 1 и g\(\[a, b\]\) ⊂ \[a, b\]\): доказано$' \
  '^Корень: x\* ∈ \[0\.739085[0-9]*; 0\.739085[0-9]*\], единственный на \[a, b\] \(доказано\)$'; do
  grep -qE "$line" <<<"$output" || fail "--analyse of cos(x) does not print: $line"$'\n'"$output"
done
echo "rootfinder-cli --analyse proves the root of cos(x)"

# A copy of the companion in a directory of its own finds the module where an
# installation puts it, relative to its bin directory.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/libexec/rootfinder"
cp "$cli" "$work/bin/rootfinder-cli"
module="$work/libexec/rootfinder/librootfinder-analysis.so"
expect_refused() {
  local reason=$1 output status=0
  output=$(run "$work/bin/rootfinder-cli" --analyse 0 10 0.01 5) || status=$?
  [ "$status" -eq 0 ] || fail "--analyse ended with status $status ($2)"
  grep -q '^x=5\.984703$' <<<"$output" || fail "no result ($2): $output"
  grep -qxF "Анализ не выполнен: модуль анализа не загружен: $reason" <<<"$output" ||
    fail "$2: expected «$reason» in: $output"
  echo "$2: $(grep '^Анализ не выполнен' <<<"$output")"
}
expect_refused "нет файла $module" "module missing"
printf 'not a library\n' >"$module"
expect_refused "$module: file too short" "not a library"
cp "$other_version" "$module"
expect_refused "модуль другой версии (rootfinder.AnalysisModule/0, нужен rootfinder.AnalysisModule/2)" \
  "module of another version"
