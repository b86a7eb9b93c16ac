#include "app/ui/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QApplication>
#include <QStandardPaths>

namespace Fonts {
namespace {
QString loadInter() {
    // The Debian package's own folder first, then any other data folder that holds it.
    QStringList folders = {QStringLiteral("/usr/share/fonts/opentype/inter")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("fonts/opentype/inter"));
    QString family;
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("Inter-*.otf")}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id >= 0 && family.isEmpty()) {
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty())
                    family = families.constFirst();
            }
        }
        if (!family.isEmpty())
            break;
    }
    return family;
}

const QString& loaded() {
    static const QString family = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? loadInter() : QString();
    return family;
}
}

bool ensureLoaded() { return !loaded().isEmpty(); }

QString family() {
    return ensureLoaded() ? loaded() : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont ui(double size, QFont::Weight weight) {
    QFont f(family());
    f.setPointSizeF(size * 72.0 / 96.0);
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void installApplicationFont() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && ensureLoaded())
        QApplication::setFont(ui(13));
}

}
