#!/bin/sh
# Stand-in for the desktop's launcher. Records its command line (NUL-separated)
# and where its standard streams lead in $OPENER_RECORD_DIR, then:
#   OPENER_RENDEZVOUS=N  waits until N launchers have recorded themselves;
#   OPENER_WAIT_FOR=F    waits until file F exists;
#   exits with $OPENER_EXIT_CODE (0 by default).
record="$OPENER_RECORD_DIR/$$"
for argument in "$0" "$@"; do printf '%s\0' "$argument"; done > "$record.tmp"
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)
printf '%s\n' "$streams" > "$record.streams"
mv "$record.tmp" "$record.args"

tries=0
while [ -n "${OPENER_RENDEZVOUS:-}" ] && [ "$(ls "$OPENER_RECORD_DIR" | grep -c '\.args$')" -lt "$OPENER_RENDEZVOUS" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 200 ] && exit 3
  sleep 0.05
done
while [ -n "${OPENER_WAIT_FOR:-}" ] && [ ! -e "$OPENER_WAIT_FOR" ]; do
  sleep 0.05
done
exit "${OPENER_EXIT_CODE:-0}"
