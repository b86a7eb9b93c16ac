orvalie_selfcheck(selfcheck_sync --test-sync)
