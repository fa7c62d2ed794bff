#!/bin/sh
# Stand-in for the desktop's launcher. Records its command line (NUL-separated)
# and where its standard streams lead in $OPENER_RECORD_DIR, then:
#   OPENER_RENDEZVOUS=N  waits until N launchers have recorded themselves;
#   OPENER_WAIT_FOR=F    waits until file F exists;
#   exits with $OPENER_EXIT_CODE (0 by default).
# Every wait gives up after 10 s (exit status 3), and so does a launcher whose
# record folder is gone: no stand-in outlives its test by more than that.
record="$OPENER_RECORD_DIR/$$"
for argument in "$0" "$@"; do printf '%s\0' "$argument"; done > "$record.tmp"
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)
printf '%s\n' "$streams" > "$record.streams"
mv "$record.tmp" "$record.args"

tries=0
wait_a_little() {
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || [ ! -d "$OPENER_RECORD_DIR" ]; then
    exit 3
  fi
  sleep 0.05
}
while [ -n "${OPENER_RENDEZVOUS:-}" ] && [ "$(ls "$OPENER_RECORD_DIR" | grep -c '\.args$')" -lt "$OPENER_RENDEZVOUS" ]; do
  wait_a_little
done
while [ -n "${OPENER_WAIT_FOR:-}" ] && [ ! -e "$OPENER_WAIT_FOR" ]; do
  wait_a_little
done
exit "${OPENER_EXIT_CODE:-0}"
