#include "app/MenuBarLabel.h"

#include "app/ui/Fonts.h"
#include "app/ui/Logo.h"
#include "app/ui/Palette.h"
#include "focus/FocusController.h"
#include "storage/Format.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace MenuBarLabel {

std::optional<int> iconMinutes(std::optional<double> remaining) {
    if (!remaining)
        return std::nullopt;
    const double minutes = std::ceil(std::max(0.0, *remaining) / 60.0);
    return int(std::min(minutes, 1e6));
}

QString text(std::optional<double> remaining, bool sessionRuns, double elapsed) {
    if (auto minutes = iconMinutes(remaining))
        return QCoreApplication::translate("MenuBarLabel", "%1 min").arg(*minutes);
    if (sessionRuns)
        return Format::duration(elapsed);
    return {};
}

QString text(const FocusController& focus) {
    return text(focus.remaining(), focus.session().has_value(), focus.elapsed());
}

QString tooltip(const QString& labelText) {
    if (labelText.isEmpty())
        return QStringLiteral("Orvalie");
    return QStringLiteral("Orvalie — %1").arg(labelText);
}

QIcon icon(std::optional<int> minutes) {
    QIcon base = MenuBarGlyph::trayIcon();
    if (!minutes)
        return base;
    // Tray icons are small squares: the number sits on a badge in the lower half.
    QIcon result;
    for (int side : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, 0, base.pixmap(side, side));
        const QString number = *minutes > 99 ? QStringLiteral("99+") : QString::number(*minutes);
        QFont font = Fonts::ui(side * 0.5, QFont::Bold);
        font.setPixelSize(std::max(7, int(side * 0.5)));
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const double w = std::min<double>(side, metrics.horizontalAdvance(number) + side * 0.16);
        const double h = metrics.height() * 0.9;
        const QRectF badge(side - w, side - h, w, h);
        QPainterPath path;
        path.addRoundedRect(badge, h / 2, h / 2);
        p.fillPath(path, Palette::vospel.strong.resolve(false));
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter, number);
        p.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}
