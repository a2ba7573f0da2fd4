#!/usr/bin/env bash
# Makes the glibc locales that the tests, fuzz targets and benchmarks install
# as the global locale, those the machine lacks, with localedef. Runs as root.
# Digit grouping with "." (de_DE, es_ES, it_IT, nl_NL, pt_BR, da_DK), with
# "," (en_US, hi_IN; en_IN in groups of three then two), with "'" (de_CH),
# with a blank (fr_FR, ru_RU, sv_SE, pl_PL), and with a decimal mark of
# several bytes (ps_AF): keep the list in step with kUserLocales and
# kCutMarkLocales in testing/Locales.h.
set -euo pipefail

locales=(de_DE es_ES it_IT nl_NL pt_BR da_DK en_US hi_IN en_IN de_CH fr_FR ru_RU sv_SE pl_PL ps_AF)

have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]')
for name in "${locales[@]}"; do
  lower=$(tr '[:upper:]' '[:lower:]' <<<"$name")
  if ! grep -qx "${lower}\.utf-\?8" <<<"$have"; then
    localedef -i "$name" -c -f UTF-8 "$name.UTF-8"
  fi
done
