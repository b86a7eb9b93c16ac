orvalie_selfcheck(selfcheck_data --test-data)
