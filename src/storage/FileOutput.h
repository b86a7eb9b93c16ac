#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Whole files written by the tools, every step checked: none on success, else
// the system's reason. A regular file (or a new one) is replaced at once
// through a temporary file beside it and a rename, so a failure leaves the old
// file; anything else (a device, a pipe) is written in place.
namespace FileOutput {
std::optional<QString> write(const QString& path, const QByteArray& bytes);
}
