#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One HTTP/1.1 request as a test server receives it: none until its head and
// its Content-Length body are all in `buffer`; what it took is removed, so a
// connection that is kept alive reads its requests one after the other.
struct HttpRequest {
    QByteArray method;
    QString path;
    QByteArray body;

    static std::optional<HttpRequest> take(QByteArray& buffer) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return std::nullopt;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        qsizetype length = 0;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return std::nullopt;
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        HttpRequest request{first.value(0), QString::fromUtf8(first.value(1)), buffer.mid(end + 4, length)};
        buffer.remove(0, end + 4 + length);
        return request;
    }
};
