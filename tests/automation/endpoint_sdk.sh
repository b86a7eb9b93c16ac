#!/usr/bin/env bash
# The running program's endpoint under load with the official MCP client (the
# @modelcontextprotocol/sdk package, installed once from npm into SDK FOLDER):
# see endpoint_sdk.mjs. Without Node.js and npm, or when the package cannot be
# installed (no network), the run is skipped with status 77.
# Usage: endpoint_sdk.sh <orvalie> <work folder> <sdk folder>
set -u
program=$1
work=$2
sdk=$3
package=@modelcontextprotocol/sdk@1.32.2
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 || { echo "ignoré : Node.js et npm absents"; exit 77; }
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
. "$(cd "$(dirname "$0")/../support" && pwd)/endpoint_env.sh"

mkdir -p "$sdk"
# Tests run side by side: one installs, the others wait for it.
(
    flock 9
    [ -d "$sdk/node_modules/@modelcontextprotocol/sdk" ] ||
        npm install --prefix "$sdk" --no-audit --no-fund --ignore-scripts --loglevel=error "$package" >"$sdk/install.log" 2>&1
) 9>"$sdk/.lock"
[ -d "$sdk/node_modules/@modelcontextprotocol/sdk" ] || { tail -20 "$sdk/install.log"; echo "ignoré : installation de $package impossible"; exit 77; }
# Node finds the package beside the script it runs.
cp "$(dirname "$0")/endpoint_sdk.mjs" "$sdk/"

endpoint_env "$work"
endpoint_start "$program"
listening() { [ "$(curl -s -o /dev/null -w '%{http_code}' --max-time 5 -d '{}' "$url")" = 401 ] || ended "$pid"; }
until_true 60 listening || true
ended "$pid" && fail "the program ended"
token=$(cat "$work"/config/Orvalie/secrets/*.token 2>/dev/null) || fail "no token file"

node "$sdk/endpoint_sdk.mjs" "$url" "$token" || fail "calls with the MCP client"

kill -TERM "$pid"
until_true 30 ended "$pid" || fail "SIGTERM did not end the program"
wait "$pid"
echo "endpoint with the MCP client OK"
