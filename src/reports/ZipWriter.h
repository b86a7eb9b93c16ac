#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Packs named byte strings into one uncompressed ZIP archive in memory, with a
// fixed timestamp (1 January 1980) and UTF-8 names. The workbook writer is its
// only user.
namespace ZipWriter {
using Entry = std::pair<QString, QByteArray>;

// The archive of the entries, in the order given. Empty bytes when an entry, an
// offset or the directory passes 4 GiB, a name passes 65535 bytes or the entries
// number more than 65535: the format as written cannot hold them.
QByteArray stored(const std::vector<Entry>& entries);
// CRC-32 of the ZIP format (reflected 0xEDB88320); 0 for empty data.
std::uint32_t crc32(const QByteArray& data);
}
