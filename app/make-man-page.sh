#!/usr/bin/env bash
# make-man-page.sh HELP2MAN PROGRAM INCLUDE OUTPUT
# Makes the man page of PROGRAM with help2man from its --help, with the text
# of INCLUDE and a COMMANDS section holding every command's own --help. The
# commands are those the help lists under "Subcommands:", at every level.
set -euo pipefail
help2man=$1 program=$2 include=$3 output=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands listed in the help of PROGRAM WORDS..., one a line.
commands_of() {
  "$program" "$@" --help | awk '/^Subcommands:/ { inside = 1; next }
                                inside && !/^  [^ ]/ { inside = 0 }
                                inside { print $1 }'
}

# The page help2man makes of "PROGRAM WORDS... --help" as a subsection: its
# sections become paragraphs, and the blocks the program's own page holds word
# for word (the exit status) are left out.
command_text() {
  "$help2man" --no-info --help-option="$* --help" "$program" >"$work/command.1"
  awk -v title="$(basename "$program") $*" '
    function plain(text) { gsub(/\\f[BIRP]|\\[,\/]/, "", text); return text }
    function flush() {
      if (ownPage) {
        own[plain(block)] = 1
      } else if (started && !(plain(block) in own)) {
        printf "%s", (heading ~ /^(SYNOPSIS|DESCRIPTION)$/ ? ".PP\n" : ".PP\n.B \"" heading "\"\n") body
      }
      block = ""; body = ""
    }
    NR == 1 { ownPage = 1 }
    FNR == 1 && NR != 1 { flush(); ownPage = 0 }
    /^\.S[HS] / {
      flush()
      heading = $0; sub(/^\.S[HS] /, "", heading); gsub(/"/, "", heading)
      if (heading == "SYNOPSIS" && !ownPage) { printf ".SS \"%s\"\n", title; started = 1 }
      if (heading ~ /^[A-Z ]+$/ && heading !~ /^(SYNOPSIS|DESCRIPTION)$/) {
        heading = substr(heading, 1, 1) tolower(substr(heading, 2)) ":"
      }
      block = heading "\n"; next
    }
    { block = block $0 "\n"; body = body $0 "\n" }
    END { flush() }
  ' "$work/program.1" "$work/command.1"
}

document() {  # document WORDS...: the text of that command and of those under it
  local command
  for command in $(commands_of "$@"); do
    command_text "$@" "$command"
    document "$@" "$command"
  done
}

"$help2man" --no-info "$program" >"$work/program.1"
{
  echo "[COMMANDS]"
  document
} >"$work/commands.h2m"
"$help2man" --no-info --include="$include" --include="$work/commands.h2m" "$program" \
  >"$work/page.1"
mv "$work/page.1" "$output"
