# "--test-timeline": the strip's zoom and pan, seven checks, all passed.
orvalie_selfcheck(selfcheck_timeline --test-timeline)
set_tests_properties(selfcheck_timeline PROPERTIES
  PASS_REGULAR_EXPRESSION "^OK     Zoom ×2 au milieu : le milieu de la journée reste au milieu\nOK     Double-clic à 60 % : ce moment reste sous le pointeur\nOK     Zooms successifs au même endroit\nOK     Déplacement : jamais après la fin de la journée\nOK     Déplacement : jamais avant le début de la journée\nOK     Vue d'ensemble : centrer sur midi\nOK     Toute la journée\n$"
  FAIL_REGULAR_EXPRESSION "ÉCHEC")

