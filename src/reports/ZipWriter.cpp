#include "reports/ZipWriter.h"

#include <zlib.h>

#include <limits>

namespace {

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kUtf8Names = 0x0800;
constexpr std::uint16_t kDate1980 = 0x0021;  // 1 January 1980
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMax16 = std::numeric_limits<std::uint16_t>::max();

void put16(QByteArray& out, std::uint16_t v) {
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

}

namespace ZipWriter {

std::uint32_t crc32(const QByteArray& data) {
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto* bytes = reinterpret_cast<const Bytef*>(data.constData());
    qsizetype left = data.size();
    // zlib takes 32-bit lengths; feed larger data in pieces.
    while (left > 0) {
        const uInt piece = uInt(std::min<qsizetype>(left, 1 << 30));
        crc = ::crc32(crc, bytes, piece);
        bytes += piece;
        left -= piece;
    }
    return std::uint32_t(crc);
}

QByteArray stored(const std::vector<Entry>& entries) {
    if (entries.size() > kMax16)
        return {};
    QByteArray archive;
    QByteArray directory;
    for (const Entry& entry : entries) {
        const QByteArray name = entry.first.toUtf8();
        const QByteArray& data = entry.second;
        const std::uint64_t offset = std::uint64_t(archive.size());
        if (std::uint64_t(name.size()) > kMax16 || std::uint64_t(data.size()) > kMax32 || offset > kMax32)
            return {};
        const std::uint32_t crc = crc32(data);
        const auto size = std::uint32_t(data.size());

        put32(archive, 0x04034B50);
        put16(archive, kVersion);
        put16(archive, kUtf8Names);
        put16(archive, 0);  // stored
        put16(archive, 0);  // 00:00:00
        put16(archive, kDate1980);
        put32(archive, crc);
        put32(archive, size);
        put32(archive, size);
        put16(archive, std::uint16_t(name.size()));
        put16(archive, 0);
        archive += name;
        archive += data;

        put32(directory, 0x02014B50);
        put16(directory, kVersion);  // made by: version 2.0, MS-DOS attributes
        put16(directory, kVersion);
        put16(directory, kUtf8Names);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, kDate1980);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, std::uint16_t(name.size()));
        put16(directory, 0);  // extra
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, std::uint32_t(offset));
        directory += name;
    }
    const std::uint64_t directoryOffset = std::uint64_t(archive.size());
    if (directoryOffset > kMax32 || std::uint64_t(directory.size()) > kMax32)
        return {};
    archive += directory;
    put32(archive, 0x06054B50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, std::uint16_t(entries.size()));
    put16(archive, std::uint16_t(entries.size()));
    put32(archive, std::uint32_t(directory.size()));
    put32(archive, std::uint32_t(directoryOffset));
    put16(archive, 0);
    return archive;
}

}
