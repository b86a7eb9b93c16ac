#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>
#include <lz4.h>
#include <utility>
#include <vector>

// Firefox's session file, made as Firefox writes it.

// The header, the JSON's size, one LZ4 block.
inline QByteArray mozLz4(const QByteArray& json) {
    QByteArray out("mozLz40\0", 8);
    char size[4];
    qToLittleEndian<quint32>(quint32(json.size()), size);
    out.append(size, 4);
    QByteArray block(LZ4_compressBound(int(json.size())), Qt::Uninitialized);
    const int n = LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size()));
    out.append(block.constData(), n);
    return out;
}

// A session's JSON: each window a list of (title, address) tabs and the selected one.
struct TabSpec {
    QString title;
    QString url;
};
inline QByteArray sessionJson(const std::vector<std::pair<std::vector<TabSpec>, int>>& windows) {
    QJsonArray list;
    for (const auto& [tabs, selected] : windows) {
        QJsonArray tabList;
        for (const TabSpec& t : tabs) {
            QJsonObject entry{{QStringLiteral("url"), t.url}};
            if (!t.title.isEmpty())
                entry.insert(QStringLiteral("title"), t.title);
            tabList.append(QJsonObject{{QStringLiteral("entries"), QJsonArray{entry}}, {QStringLiteral("index"), 1}});
        }
        list.append(QJsonObject{{QStringLiteral("tabs"), tabList}, {QStringLiteral("selected"), selected}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), QJsonArray{QStringLiteral("sessionrestore"), 1}},
                                     {QStringLiteral("windows"), list}})
        .toJson(QJsonDocument::Compact);
}

// Writes `path` as Firefox does: a new file renamed over the old one.
inline void replaceSession(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(f.fileName(), path));
}
