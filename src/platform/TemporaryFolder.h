#pragma once
#include <QString>

// The folder for temporary files as the environment names it: TMPDIR, else
// /tmp, made absolute but never resolved. Qt's QDir::temp() resolves it, and
// the resolved form of a folder that does not exist is empty, which QDir reads
// as the current folder: files meant for a temporary folder would land there.
// With this path they cannot be made at all when the folder is missing.
namespace TemporaryFolder {
QString path();
}
