orvalie_selfcheck(selfcheck_holidays --test-holidays)
