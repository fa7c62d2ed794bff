#!/bin/sh
# Installs what is needed, builds the client and runs it against the bundled
# stand-in site on https://127.0.0.1:48443. Without a display it runs under
# Xvfb and saves a screenshot to build-run/screenshot.png instead.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build_dir=build-run
site_url=https://127.0.0.1:48443
cert="$PWD/$build_dir/site-cert.pem"
cmake -S . -B "$build_dir" -G Ninja -DLUMORA_SITE_URL="$site_url" -DLUMORA_TEST_CERT="$cert" >/dev/null
cmake --build "$build_dir" --target lumora

python3 tests/site/server.py --site-url "$site_url" --cert "$cert" &
site_pid=$!
trap 'kill $site_pid 2>/dev/null' EXIT
sleep 1

if [ -n "${DISPLAY:-}" ]; then
  "$build_dir/lumora"
else
  xvfb-run -a -s "-screen 0 1920x1080x24" sh -c "
    openbox --sm-disable & sleep 1
    '$build_dir/lumora' & client=\$!
    sleep 4
    import -window root '$build_dir/screenshot.png'
    kill \$client"
  echo "no display: ran under Xvfb, screenshot saved to $build_dir/screenshot.png"
fi
