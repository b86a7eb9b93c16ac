#include "app/ui/Symbols.h"

#include "app/ui/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <cmath>

namespace Symbols {
namespace {

enum class Glyph { none, circle, plus, minus, xmark, checkmark, chevronRight, chevronLeft, chevronDown, stop, pause,
                   clock, timer, record, lines, banknote, text, cup, figure, window, timeline, folder, terminal };
enum class Frame { none, ring, disc };

struct Entry {
    const char* name;
    const char* theme; // Adwaita "<name>-symbolic", or nullptr when drawn
    Glyph glyph = Glyph::none;
    Frame frame = Frame::none;
    const char* text = nullptr; // Glyph::text
};

// One line per symbol: where its picture comes from.
const Entry table[] = {
    {"circle", nullptr, Glyph::circle},
    {"plus", nullptr, Glyph::plus},
    {"xmark", nullptr, Glyph::xmark},
    {"checkmark", nullptr, Glyph::checkmark},
    {"chevron.right", nullptr, Glyph::chevronRight},
    {"chevron.left", nullptr, Glyph::chevronLeft},
    {"chevron.down", nullptr, Glyph::chevronDown},
    {"stop.fill", nullptr, Glyph::stop},
    {"pause.circle", nullptr, Glyph::pause, Frame::ring},
    {"pause.circle.fill", nullptr, Glyph::pause, Frame::disc},
    {"checkmark.circle", nullptr, Glyph::checkmark, Frame::ring},
    {"checkmark.circle.fill", nullptr, Glyph::checkmark, Frame::disc},
    {"xmark.circle.fill", nullptr, Glyph::xmark, Frame::disc},
    {"minus.circle.fill", nullptr, Glyph::minus, Frame::disc},
    {"arrow.down.circle", "folder-download", Glyph::none},
    {"record.circle", nullptr, Glyph::record, Frame::ring},
    {"clock", nullptr, Glyph::clock},
    {"timer", nullptr, Glyph::timer},
    {"line.3.horizontal", nullptr, Glyph::lines},
    {"chevron.left.forwardslash.chevron.right", nullptr, Glyph::text, Frame::none, "</>"},
    {"eurosign.circle", nullptr, Glyph::text, Frame::ring, "€"},
    {"function", nullptr, Glyph::text, Frame::none, "ƒ"},
    {"infinity", nullptr, Glyph::text, Frame::none, "∞"},
    {"eurosign", nullptr, Glyph::text, Frame::none, "€"},
    {"dollarsign.circle", nullptr, Glyph::text, Frame::ring, "$"},
    {"dollarsign", nullptr, Glyph::text, Frame::none, "$"},
    {"sterlingsign.circle", nullptr, Glyph::text, Frame::ring, "£"},
    {"sterlingsign", nullptr, Glyph::text, Frame::none, "£"},
    // The Swiss franc's own abbreviation.
    {"francsign.circle", nullptr, Glyph::text, Frame::ring, "Fr"},
    {"francsign", nullptr, Glyph::text, Frame::none, "Fr"},
    {"banknote", nullptr, Glyph::banknote},
    {"app", "application-x-executable"},
    {"bell", "preferences-system-notifications"},
    // Adwaita's folder is a plain rounded box at chip sizes: drawn with its tab.
    {"folder", nullptr, Glyph::folder},
    {"terminal", nullptr, Glyph::terminal},
    {"link", "insert-link"},
    {"tag", "user-bookmarks"},
    {"info.circle", "dialog-information"},
    {"globe", "web-browser"},
    {"safari", "web-browser"},
    {"scope", "find-location"},
    {"text.bubble", "chat-message-new"},
    {"bubble.left.and.bubble.right", "user-available"},
    {"text.quote", "format-text-plaintext"},
    {"text.alignleft", "format-justify-left"},
    {"square.and.arrow.up", "document-send"},
    {"square.and.arrow.down", "document-save"},
    {"externaldrive", "drive-harddisk"},
    {"calendar", "x-office-calendar"},
    {"calendar.badge.clock", "appointment-soon"},
    {"calendar.day.timeline.left", nullptr, Glyph::timeline},
    {"bell.badge", "preferences-system-notifications"},
    {"arrow.clockwise", "view-refresh"},
    {"arrow.triangle.2.circlepath", "emblem-synchronizing"},
    {"arrow.triangle.branch", "network-workgroup"},
    {"arrow.left.arrow.right", "object-flip-horizontal"},
    {"arrow.left.and.right", "object-flip-horizontal"},
    {"video", "camera-video"},
    {"tray", "mail-read"},
    {"tray.full", "mail-unread"},
    {"trash", "user-trash"},
    {"magnifyingglass", "system-search"},
    {"text.magnifyingglass", "edit-find"},
    {"doc.text.magnifyingglass", "edit-find"},
    {"plus.magnifyingglass", "zoom-in"},
    {"minus.magnifyingglass", "zoom-out"},
    {"sparkles", "starred"},
    {"wand.and.stars", "starred"},
    {"square.grid.2x2", "view-grid"},
    {"square.grid.3x3", "view-app-grid"},
    {"app.badge", "view-app-grid"},
    {"slider.horizontal.3", "preferences-other"},
    {"gearshape", "emblem-system"},
    {"wrench.and.screwdriver", "applications-engineering"},
    {"hammer", "applications-engineering"},
    {"power", "system-shutdown"},
    {"point.3.connected.trianglepath.dotted", "network-workgroup"},
    {"moon", "weather-clear-night"},
    {"moon.zzz", "weather-clear-night"},
    {"sun.max", "weather-clear"},
    {"macwindow", nullptr, Glyph::window},
    {"lock", "changes-prevent"},
    {"lock.fill", "changes-prevent"},
    {"lock.shield", "security-high"},
    {"lock.laptopcomputer", "system-lock-screen"},
    {"key.fill", "dialog-password"},
    {"icloud", "weather-overcast"},
    {"icloud.slash", "network-offline"},
    {"server.rack", "network-server"},
    {"hand.raised", "action-unavailable"},
    {"hand.point.up.left", "input-mouse"},
    {"hand.tap", "input-touchpad"},
    {"folder.badge.plus", "folder-new"},
    {"questionmark.folder", nullptr, Glyph::folder},
    {"eye", "view-reveal"},
    {"exclamationmark.triangle", "dialog-warning"},
    {"exclamationmark.triangle.fill", "dialog-warning"},
    {"exclamationmark.shield", "security-low"},
    {"xmark.shield", "security-low"},
    {"checkmark.seal", "emblem-ok"},
    {"doc.text", "x-office-document"},
    {"doc.richtext", "format-text-rich"},
    {"doc.on.doc", "edit-copy"},
    {"cup.and.saucer", nullptr, Glyph::cup, Frame::none},
    {"cup.and.saucer.fill", nullptr, Glyph::cup},
    {"clock.arrow.circlepath", "document-open-recent"},
    {"briefcase.fill", "emblem-documents"},
    {"bolt.slash", "ac-adapter"},
    {"camera.metering.none", "camera-disabled"},
    {"chart.bar", "power-profile-balanced"},
    {"figure.walk", nullptr, Glyph::figure},
    {"figure.walk.arrival", nullptr, Glyph::figure},
    {"heart.text.square", "emote-love"},
    {"person.2", "system-users"},
    {"person.crop.circle.badge.checkmark", "avatar-default"},
    {"person.crop.rectangle.stack", "x-office-address-book"},
    {"play.rectangle", "video-x-generic"},
    {"paintpalette", "applications-graphics"},
    {"book", "accessories-dictionary"},
    {"graduationcap", "applications-science"},
    {"cart", "emoji-objects"},
    {"phone", "call-start"},
    {"megaphone", "audio-speakers"},
};

const Entry* find(const QString& name) {
    static const QHash<QString, const Entry*> index = [] {
        QHash<QString, const Entry*> map;
        for (const Entry& e : table)
            map.insert(QString::fromUtf8(e.name), &e);
        return map;
    }();
    return index.value(name, nullptr);
}

// The installed file of an Adwaita symbolic icon, looked up once per name.
QString themeFile(const QString& icon) {
    static QHash<QString, QString> found;
    const auto it = found.constFind(icon);
    if (it != found.constEnd())
        return *it;
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    roots << QStringLiteral("/usr/share");
    QString path;
    const QString file = icon + QStringLiteral("-symbolic.svg");
    for (const QString& root : std::as_const(roots)) {
        const QDir scalable(QDir(root).filePath(QStringLiteral("icons/Adwaita/scalable")));
        if (!scalable.exists())
            continue;
        const QStringList contexts = scalable.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& context : contexts) {
            const QString candidate = scalable.filePath(context + QLatin1Char('/') + file);
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (!path.isEmpty())
            break;
    }
    found.insert(icon, path);
    return path;
}

void drawGlyph(QPainter& p, Glyph glyph, const QRectF& box, const QColor& color, const char* text) {
    const double s = box.width();
    const QPointF c = box.center();
    QPen pen(color, std::max(1.0, s * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto at = [&](double x, double y) { return QPointF(box.left() + x * s, box.top() + y * s); };
    switch (glyph) {
    case Glyph::none:
        break;
    case Glyph::circle:
        p.drawEllipse(c, s * 0.4, s * 0.4);
        break;
    case Glyph::plus:
        p.drawLine(at(0.5, 0.15), at(0.5, 0.85));
        p.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        break;
    case Glyph::minus:
        p.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case Glyph::xmark:
        p.drawLine(at(0.22, 0.22), at(0.78, 0.78));
        p.drawLine(at(0.78, 0.22), at(0.22, 0.78));
        break;
    case Glyph::checkmark:
        p.drawPolyline(QPolygonF{at(0.18, 0.52), at(0.4, 0.74), at(0.82, 0.26)});
        break;
    case Glyph::chevronRight:
        p.drawPolyline(QPolygonF{at(0.36, 0.16), at(0.68, 0.5), at(0.36, 0.84)});
        break;
    case Glyph::chevronLeft:
        p.drawPolyline(QPolygonF{at(0.64, 0.16), at(0.32, 0.5), at(0.64, 0.84)});
        break;
    case Glyph::chevronDown:
        p.drawPolyline(QPolygonF{at(0.16, 0.36), at(0.5, 0.68), at(0.84, 0.36)});
        break;
    case Glyph::stop:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(at(0.18, 0.18), at(0.82, 0.82)), s * 0.08, s * 0.08);
        break;
    case Glyph::pause:
        p.drawLine(at(0.38, 0.3), at(0.38, 0.7));
        p.drawLine(at(0.62, 0.3), at(0.62, 0.7));
        break;
    case Glyph::record:
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(c, s * 0.2, s * 0.2);
        break;
    case Glyph::clock:
        p.drawEllipse(c, s * 0.42, s * 0.42);
        p.drawPolyline(QPolygonF{at(0.5, 0.24), at(0.5, 0.5), at(0.68, 0.6)});
        break;
    case Glyph::timer:
        p.drawEllipse(at(0.5, 0.56), s * 0.36, s * 0.36);
        p.drawLine(at(0.5, 0.56), at(0.5, 0.36));
        p.drawLine(at(0.4, 0.08), at(0.6, 0.08));
        break;
    case Glyph::lines:
        for (double y : {0.25, 0.5, 0.75})
            p.drawLine(at(0.15, y), at(0.85, y));
        break;
    case Glyph::banknote:
        p.drawRoundedRect(QRectF(at(0.06, 0.24), at(0.94, 0.76)), s * 0.06, s * 0.06);
        p.drawEllipse(c, s * 0.12, s * 0.12);
        break;
    case Glyph::cup: {
        // A cup with its handle on a saucer, steam above.
        QPainterPath body;
        body.moveTo(at(0.16, 0.4));
        body.lineTo(at(0.72, 0.4));
        body.cubicTo(at(0.72, 0.62), at(0.62, 0.76), at(0.44, 0.76));
        body.cubicTo(at(0.26, 0.76), at(0.16, 0.62), at(0.16, 0.4));
        body.closeSubpath();
        p.setBrush(color);
        p.drawPath(body);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(at(0.62, 0.42), at(0.88, 0.62)), -90 * 16, 180 * 16);
        p.drawLine(at(0.1, 0.88), at(0.78, 0.88));
        p.drawLine(at(0.34, 0.12), at(0.34, 0.26));
        p.drawLine(at(0.52, 0.12), at(0.52, 0.26));
        break;
    }
    case Glyph::figure: {
        // A person walking in: head, leaning body, one arm and two legs in stride.
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(at(0.56, 0.14), s * 0.1, s * 0.1);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawLine(at(0.53, 0.32), at(0.45, 0.6));
        p.drawPolyline(QPolygonF{at(0.3, 0.46), at(0.5, 0.36), at(0.7, 0.5)});
        p.drawPolyline(QPolygonF{at(0.45, 0.6), at(0.3, 0.9)});
        p.drawPolyline(QPolygonF{at(0.45, 0.6), at(0.6, 0.72), at(0.62, 0.92)});
        break;
    }
    case Glyph::window: {
        // An application window: a frame, its title bar and three buttons.
        p.drawRoundedRect(QRectF(at(0.1, 0.18), at(0.9, 0.82)), s * 0.08, s * 0.08);
        p.drawLine(at(0.1, 0.36), at(0.9, 0.36));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (double x : {0.2, 0.3, 0.4})
            p.drawEllipse(at(x, 0.27), s * 0.035, s * 0.035);
        break;
    }
    case Glyph::timeline: {
        // A day's line on the left with blocks of time beside it.
        p.drawLine(at(0.16, 0.1), at(0.16, 0.9));
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(at(0.3, 0.14), at(0.88, 0.34)), s * 0.05, s * 0.05);
        p.drawRoundedRect(QRectF(at(0.3, 0.42), at(0.7, 0.58)), s * 0.05, s * 0.05);
        p.drawRoundedRect(QRectF(at(0.3, 0.66), at(0.82, 0.86)), s * 0.05, s * 0.05);
        break;
    }
    case Glyph::folder: {
        // A folder: the tab on its left stands above the body, the flap across it.
        QPainterPath shape;
        shape.moveTo(at(0.08, 0.82));
        shape.lineTo(at(0.08, 0.18));
        shape.lineTo(at(0.38, 0.18));
        shape.lineTo(at(0.48, 0.3));
        shape.lineTo(at(0.92, 0.3));
        shape.lineTo(at(0.92, 0.82));
        shape.closeSubpath();
        p.drawPath(shape);
        p.drawLine(at(0.08, 0.42), at(0.92, 0.42));
        break;
    }
    case Glyph::terminal: {
        // A terminal window with its prompt: a chevron and the cursor.
        p.drawRoundedRect(QRectF(at(0.06, 0.14), at(0.94, 0.86)), s * 0.1, s * 0.1);
        p.drawPolyline(QPolygonF{at(0.24, 0.36), at(0.4, 0.5), at(0.24, 0.64)});
        p.drawLine(at(0.5, 0.66), at(0.74, 0.66));
        break;
    }
    case Glyph::text: {
        QFont f = Fonts::ui(s * 0.62, QFont::DemiBold);
        f.setPixelSize(std::max(1, int(std::lround(s * 0.62))));
        p.setFont(f);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, QString::fromUtf8(text));
        break;
    }
    }
}

void drawTheme(QPainter& p, const QString& file, const QRectF& box, const QColor& color) {
    // Render the monochrome icon on its own layer, then tint the layer.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform& t = p.worldTransform();
    const double scale = std::sqrt(std::abs(t.determinant())) * dpr;
    const QSize pixels(std::max(1, int(std::ceil(box.width() * scale))), std::max(1, int(std::ceil(box.height() * scale))));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer svg(file);
        svg.render(&lp, QRectF(QPointF(0, 0), QSizeF(pixels)));
        lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        lp.fillRect(layer.rect(), color);
    }
    p.drawImage(box, layer);
}

}

QStringList names() {
    QStringList list;
    for (const Entry& e : table)
        list << QString::fromUtf8(e.name);
    return list;
}

bool isKnown(const QString& name) { return find(name) != nullptr; }

QString themeName(const QString& name) {
    const Entry* e = find(name);
    return e && e->theme ? QString::fromUtf8(e->theme) : QString();
}

void paint(QPainter& painter, const QRectF& box, const QString& name, const QColor& color, double size) {
    // A symbol is about 1.2 times its font size across.
    const double side = std::min({size * 1.2, box.width(), box.height()});
    if (side <= 0)
        return;
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Entry* e = find(name);
    const QString file = e && e->theme ? themeFile(QString::fromUtf8(e->theme)) : QString();
    if (e && e->theme && !file.isEmpty()) {
        drawTheme(painter, file, square.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06), color);
    } else if (e && !e->theme) {
        QRectF inner = square;
        if (e->frame == Frame::ring) {
            painter.setPen(QPen(color, std::max(1.0, side * 0.08)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(square.center(), side * 0.45, side * 0.45);
            inner = square.adjusted(side * 0.22, side * 0.22, -side * 0.22, -side * 0.22);
            drawGlyph(painter, e->glyph, inner, color, e->text);
        } else if (e->frame == Frame::disc) {
            // The glyph is cut out of the filled disc, as filled symbols are.
            QImage layer(square.size().toSize() * 4, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            const QRectF all(QPointF(0, 0), QSizeF(layer.size()));
            lp.setPen(Qt::NoPen);
            lp.setBrush(color);
            lp.drawEllipse(all.center(), all.width() * 0.47, all.width() * 0.47);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            drawGlyph(lp, e->glyph, all.adjusted(all.width() * 0.22, all.width() * 0.22, -all.width() * 0.22,
                                                 -all.width() * 0.22),
                      Qt::black, e->text);
            lp.end();
            painter.drawImage(square, layer);
        } else {
            drawGlyph(painter, e->glyph, inner, color, e->text);
        }
    } else {
        drawGlyph(painter, Glyph::circle, square, color, nullptr);
    }
    painter.restore();
}

QPixmap pixmap(const QString& name, double size, const QColor& color, double devicePixelRatio) {
    const QString key = QStringLiteral("symbol:%1:%2:%3:%4").arg(name).arg(size).arg(color.rgba()).arg(devicePixelRatio);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    const double side = size * 1.2;
    pm = QPixmap(QSize(int(std::ceil(side * devicePixelRatio)), int(std::ceil(side * devicePixelRatio))));
    pm.setDevicePixelRatio(devicePixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paint(p, QRectF(0, 0, side, side), name, color, size);
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon icon(const QString& name, const QColor& color, double size) {
    QIcon result;
    result.addPixmap(pixmap(name, size, color, 1.0));
    result.addPixmap(pixmap(name, size, color, 2.0));
    return result;
}

}
