#pragma once
#include <QDateTime>
#include <QFileInfo>
#include <QString>

// A file's identity for a cache: it is read again when one of these changes.
struct FileVersion {
    qint64 size = -1;  // -1: no such file
    qint64 modified = 0;
    bool operator==(const FileVersion&) const = default;

    static FileVersion of(const QString& path) {
        const QFileInfo info(path);
        if (!info.isFile())
            return {};
        return {info.size(), info.lastModified().toMSecsSinceEpoch()};
    }
};
