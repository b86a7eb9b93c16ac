#include "selfcheck/TimelineCheck.h"

#include "selfcheck/SelfCheck.h"
#include "timeline/StripViewport.h"

#include <cmath>

namespace CommandLineTools {

int testTimeline() {
    SelfCheck sc;
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.0001; };
    // The day fraction under a position of the visible width.
    StripViewport v;
    v.setWidth(900);
    const auto under = [&](double anchor) { return v.start() + anchor / v.zoom(); };

    v.zoomIn(0.5);
    sc.check(QStringLiteral("Zoom ×2 au milieu : le milieu de la journée reste au milieu"),
             v.zoom() == 2 && near(under(0.5), 0.5));

    v.zoom(1, 0.5);
    const double before = under(0.6);
    v.zoomIn(0.6);
    sc.check(QStringLiteral("Double-clic à 60 % : ce moment reste sous le pointeur"), near(under(0.6), before));

    v.zoomIn(0.25);
    const double m1 = under(0.25);
    v.zoomIn(0.25);
    const double m2 = under(0.25);
    sc.check(QStringLiteral("Zooms successifs au même endroit"), near(m2, m1));

    v.zoom(1, 0.5);
    v.zoomIn(0.98);
    v.pan(100000);
    sc.check(QStringLiteral("Déplacement : jamais après la fin de la journée"), near(v.start(), 1 - 1 / v.zoom()));

    v.pan(-100000);
    sc.check(QStringLiteral("Déplacement : jamais avant le début de la journée"), v.start() == 0);

    v.center(0.5);
    sc.check(QStringLiteral("Vue d'ensemble : centrer sur midi"), near(under(0.5), 0.5));

    v.zoom(1, 0.5);
    sc.check(QStringLiteral("Toute la journée"), v.zoom() == 1 && v.start() == 0);

    return sc.exitStatus();
}

}
