orvalie_selfcheck(selfcheck_rules --test-rules)
orvalie_selfcheck(selfcheck_categories --categories)
set_tests_properties(selfcheck_categories PROPERTIES
  PASS_REGULAR_EXPRESSION "Code, Design, Communication, Réunions, Rédaction, Administratif, Navigation, Divertissement, Réseaux sociaux, Orvalie\nDevise : [A-Z]+ · jours fériés : ")
# The benchmark's times are figures, never assertions: it passes when it runs
# and its three cache properties hold.
orvalie_selfcheck(bench_cache --bench)
set_tests_properties(bench_cache PROPERTIES
  PASS_REGULAR_EXPRESSION "Cache mis à jour après un effacement : OK"
  FAIL_REGULAR_EXPRESSION "ÉCHEC|base impossible")
