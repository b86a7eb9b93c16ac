#include "selfcheck/views/IconRenderer.h"

#include "app/ui/Logo.h"
#include "storage/Console.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace IconRenderer {

QByteArray png() {
    const QImage image = LogoView::render(side, true, 1.0);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

int run(const QString& path) {
    const QByteArray bytes = png();
    if (bytes.isEmpty()) {
        Console::err(QStringLiteral("icon render failed"));
        return 1;
    }
    // A file that cannot be written is a failure, not a silent success.
    QSaveFile file(QDir::current().absoluteFilePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Console::err(QStringLiteral("Icône non écrite : %1 : %2").arg(path, file.errorString()));
        return 1;
    }
    return 0;
}

}
