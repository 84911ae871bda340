#!/usr/bin/env bash
# Runs the Linux companion and the Windows one (under Wine) on the same table
# of runs and fails unless stdout, stderr and the exit status are the same
# bytes for every row.
#   compare_with_linux.sh LINUX_CLI WINDOWS_CLI_EXE
# WINEPREFIX and the other Wine settings come from the caller's environment.
set -uo pipefail

linux_cli=$1
windows_cli=$2
# Wine without address-space randomization, as cmake/wine-run.sh runs it.
wine=(setarch "$(uname -m)" --addr-no-randomize "${ROOTFINDER_WINE:-wine}")
if [ ! -x "$linux_cli" ]; then
  echo "No Linux companion at $linux_cli: build the release preset first." >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A comma locale for the rows that name one. Wine takes the user's Windows
# locale from LC_ALL (else LC_MESSAGES, else LANG) only when the C library
# knows that locale, so build it here when the system has none generated.
if LC_ALL=ru_RU.UTF-8 locale 2>&1 >/dev/null | grep -q .; then
  if ! localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" >/dev/null 2>&1; then
    echo "Cannot build the ru_RU.UTF-8 locale for Wine (package locales)." >&2
    exit 1
  fi
  export LOCPATH=$scratch
fi

# The first start of Wine in a new prefix prints notes of its own on stderr.
"${wine[@]}" "$windows_cli" --help >/dev/null 2>&1

# name | what is compared (all, or status+stdout) | environment | arguments
# Fields are separated by "|"; arguments by ";" so that they may hold spaces.
rows=(
  "WorkedExample|all||0;10;0.01;5"
  "NoRoot|all||0;10;0.01;3"
  "InvalidText|all||abc;10;0.01;5"
  "InvalidCyrillicTextQuotedExactly|all||0;10;0.01;пять"
  "FieldTextKeptAsTyped|all||0; 1 0 ;0.01;5"
  "EmptyField|all||;10;0.01;5"
  "FieldOverflow|all||0;1E400;0.01;5"
  "DivisionByZero|all||0;10;0.01;0"
  "IterateOverflow|all||0;10;0.01;1E-308"
  "StepBound|all||0;10;-1;5"
  "ExtendedPrecisionRun|all||-10;10;0.01;2.4"
  "CommaLocale|all|LC_ALL=ru_RU.UTF-8|0;10;0,01;5"
  "CommaLocaleRejectsDot|all|LC_ALL=ru_RU.UTF-8|0;10;0.01;5"
  "WrongArgumentCount|status+stdout||0;10;0.01"
  # The own equation's convergence analysis after the run.
  "AnalysedWorkedExample|all||--analyse;0;10;0.01;5"
  "AnalysedBuiltInPhiOnFiveToSeven|all||--phi;10 - 24/x;--analyse;5;7;0.01;5"
  "AnalysedCosine|all||--phi;cos(x);--analyse;0;1;1e-6;1"
  "AnalysedDecayingExponent|all||--phi;exp(-x);--analyse;0.2;1;1e-6;0.5"
  "AnalysedCubeRoot|all||--phi;(x+2)^(1/3);--analyse;1;2;1e-6;1"
  "AnalysedSquareRootOfShift|all||--phi;sqrt(x+2);--analyse;0;3;1e-6;0"
  "AnalysedSineWithSlopeOneAtZero|all||--phi;sin(x);--analyse;-1.5;1.6;0.01;1"
  "AnalysedSteepStepOfTanh|all||--phi;0.5 + 0.1*th(1e6*(x-0.50025));--analyse;0;1;1e-6;0.2"
  "AnalysedNarrowSpikeOutOfInterval|all||--phi;0.5 + 0.6*exp(-1e6*(x-0.3)^2);--analyse;0;1;1e-6;0.2"
  "AnalysedLineMappingOutOfInterval|all||--phi;0.5*x+3;--analyse;0;1;0.01;0"
  "AnalysedSquareRootFromItsBranchPoint|all||--phi;sqrt(x);--analyse;0;1;1e-6;0"
  "AnalysedConstantWithZeroSlope|all||--phi;2;--analyse;1;3;0.01;1"
  "AnalysedRelaxation|all||--phi;10 - 24/x;--relax;0.05;--analyse;5;7;0.01;5"
  "AnalysedSteffensen|all||--phi;cos(x);--steffensen;--analyse;0;1;1e-6;1"
  "AnalysedCommaLocale|all|LC_ALL=ru_RU.UTF-8|--phi;exp(-0,5*x);--relax;0,5;--analyse;0,2;1;0,000001;0,5"
  "AnalyseRelaxationCommaLocale|all|LC_ALL=ru_RU.UTF-8|--analyse;--relax;0,5;--phi;10 - 24/x;5;7;1e-6;5"
  "NewtonCosine|all||--phi;cos(x);--newton;--analyse;0;1;1e-6;1"
  "ComparedWorkedExample|all||--compare;0;10;0.01;5"
  "ComparedCosineCommaLocale|all|LC_ALL=ru_RU.UTF-8|--compare;--phi;cos(x);--relax;0,5;0;1;0,000001;1"
  "ComparedDiverging|all||--compare;0;10;0.01;3.9"
)

# Runs one companion with only the row's locale variables set, and UTF-8
# characters as in a terminal: Wine reads the arguments' bytes by LC_CTYPE.
run() {
  local out=$1 environment=$2
  shift 2
  local -a settings=(LC_CTYPE=C.UTF-8)
  [ -n "$environment" ] && settings+=("$environment")
  env -u LC_ALL -u LC_NUMERIC -u LC_MESSAGES -u LANG -u LANGUAGE "${settings[@]}" "$@" \
    >"$out.stdout" 2>"$out.stderr"
  echo $? >"$out.status"
}

failed=0
for row in "${rows[@]}"; do
  IFS='|' read -r name compare environment argument_text <<<"$row"
  IFS=';' read -r -a arguments <<<"$argument_text"
  # "read" drops an empty last field; the rows never end in one.
  run "$scratch/linux" "$environment" "$linux_cli" "${arguments[@]}"
  run "$scratch/windows" "$environment" "${wine[@]}" "$windows_cli" "${arguments[@]}"
  # Wine itself may lose its server mid-run ("wine client error: ...
  # Connection reset by peer"): the program then never ran to its end, so
  # the row is run once more, and compared as that run ends, whatever it says.
  if grep -q '^wine client error' "$scratch/windows.stderr"; then
    echo "again   $name: $(head -n 1 "$scratch/windows.stderr")"
    run "$scratch/windows" "$environment" "${wine[@]}" "$windows_cli" "${arguments[@]}"
  fi
  streams=(status stdout stderr)
  [ "$compare" = "status+stdout" ] && streams=(status stdout)
  differs=()
  for stream in "${streams[@]}"; do
    cmp -s "$scratch/linux.$stream" "$scratch/windows.$stream" || differs+=("$stream")
  done
  lines=$(wc -l <"$scratch/linux.stdout")
  status=$(cat "$scratch/linux.status")
  if [ ${#differs[@]} -eq 0 ]; then
    echo "same    $name (exit $status, $lines lines)"
  else
    failed=$((failed + 1))
    echo "DIFFERS $name: ${differs[*]}"
    # The first differing bytes wherever they are: an analysis follows a
    # long report.
    for stream in "${differs[@]}"; do
      diff <(od -A d -v -c -w16 "$scratch/linux.$stream") \
        <(od -A d -v -c -w16 "$scratch/windows.$stream") | head -20
    done
  fi
done
echo "$((${#rows[@]} - failed)) of ${#rows[@]} runs the same on Linux and Windows"
[ "$failed" -eq 0 ]
