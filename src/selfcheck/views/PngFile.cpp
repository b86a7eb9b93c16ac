#include "selfcheck/views/PngFile.h"

#include "storage/Console.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace PngFile {

QByteArray encode(const QImage& image, QString* error) {
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("image vide");
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        if (error)
            *error = writer.errorString();
        return {};
    }
    return bytes;
}

bool write(const QString& path, const QByteArray& bytes, const QString& failureText) {
    // A file that cannot be written is a failure, not a silent success.
    QSaveFile file(QDir::current().absoluteFilePath(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        Console::err(QStringLiteral("%1 : %2 : %3").arg(failureText, path, file.errorString()));
        return false;
    }
    return true;
}

}
