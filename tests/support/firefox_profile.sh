# Sourced by the end-to-end test scripts that run Firefox ESR (bash): a profile
# of its own, listed where Firefox lists it, that opens on the page it is given
# without first-run pages, prompts or updates.

# firefox_profile HOME [PREF...]: makes the profile and prints its folder; each
# PREF is one more line of its user.js.
firefox_profile() {
  local home=$1
  local profile="$home/.mozilla/firefox/essai.default-esr"
  shift
  mkdir -p "$profile"
  printf '[Profile0]\nName=default-esr\nIsRelative=1\nPath=essai.default-esr\nDefault=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n' >"$home/.mozilla/firefox/profiles.ini"
  {
    cat <<PREFS
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("app.update.enabled", false);
PREFS
    printf '%s\n' "$@"
  } >"$profile/user.js"
  echo "$profile"
}
