#include "platform/TemporaryFolder.h"

#include <QDir>

namespace TemporaryFolder {

QString path() {
    QString named = qEnvironmentVariable("TMPDIR");
    if (named.isEmpty())
        named = QStringLiteral("/tmp");
    return QDir::cleanPath(QDir::current().absoluteFilePath(named));
}

}
