#!/usr/bin/env bash
# runner_test.sh RUNNER STATE_DIR PROBE: runs the probe program through the
# Wine runner and checks that exit codes, arguments and output come through.
set -uo pipefail
runner=$1 state=$2 probe=$3
failures=0

expect() {  # expect WHAT WANT_CODE WANT_OUTPUT ARGS...
  local what=$1 want_code=$2 want_out=$3
  shift 3
  local out code
  out=$(timeout 60 "${runner}" "${state}" "${probe}" "$@" 2>/dev/null)
  code=$?
  if [ "${want_code}" = nonzero ] && [ "${code}" -ne 0 ]; then
    code=nonzero
  fi
  if [ "${code}" != "${want_code}" ] || ! grep -qF -- "${want_out}" <<<"${out}"; then
    echo "FAIL ${what}: exit ${code} (want ${want_code}), output:"
    echo "${out}" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   ${what}"
  fi
}

expect "success"               0       "arg1=[0]"                 0
expect "failure 1"             1       "arg1=[1]"                 1
expect "failure 3"             3       "arg2=[x]"                 3 x
expect "failure 255"           255     "arg1=[255]"               255
expect "argument with blanks"  0       "arg2=[a b  c]"            0 "a b  c"
expect "access violation"      nonzero "arg1=[crash]"             crash
expect "uncaught exception"    nonzero "arg1=[throw]"             throw
[ "${failures}" -eq 0 ]
