orvalie_selfcheck(selfcheck_summary --test-summary)
