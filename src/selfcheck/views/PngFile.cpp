#include "selfcheck/views/PngFile.h"

#include "storage/Console.h"
#include "storage/FileOutput.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>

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
    if (const std::optional<QString> reason = FileOutput::write(path, bytes)) {
        Console::err(QStringLiteral("%1 : %2 : %3").arg(failureText, path, *reason));
        return false;
    }
    return true;
}

}
