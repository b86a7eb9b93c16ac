#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// PNG output of the drawing tools.
namespace PngFile {

// The PNG bytes of an image; empty, with the reason in `error`, when it cannot be encoded.
QByteArray encode(const QImage& image, QString* error = nullptr);

// Writes the bytes atomically at `path` (relative to the current folder). A file
// that cannot be written is reported on standard error, prefixed by `failureText`.
bool write(const QString& path, const QByteArray& bytes, const QString& failureText);

}
