orvalie_selfcheck(selfcheck_billing --test-billing)
orvalie_selfcheck(selfcheck_store --test-store)
