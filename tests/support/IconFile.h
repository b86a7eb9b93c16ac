#pragma once
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// A plain red PNG in `dir`, standing for an application's icon file.
inline QString redIconFile(const QTemporaryDir& dir, int side = 16) {
    const QString png = dir.filePath(QStringLiteral("icon.png"));
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image.save(png) ? png : QString();
}
