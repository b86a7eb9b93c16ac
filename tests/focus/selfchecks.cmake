orvalie_selfcheck(selfcheck_holidays --test-holidays)
orvalie_selfcheck(selfcheck_focus --test-focus)
