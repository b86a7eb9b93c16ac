#include "selfcheck/SelfCheck.h"

#include "platform/TemporaryFolder.h"
#include "storage/Console.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

bool SelfCheck::check(const QString& label, bool passed) {
    if (!passed)
        ++failures_;
    line((passed ? QStringLiteral("OK    ") : QStringLiteral("ÉCHEC ")) + QLatin1Char(' ') + prefix_ + label);
    return passed;
}

int SelfCheck::setupFailure(const QString& description) {
    line(QStringLiteral("ÉCHEC : ") + description);
    return 1;
}

void SelfCheck::line(const QString& text) { Console::out(Format::plainSpaces(text)); }

QString SelfCheck::privateFolder() {
    // QTemporaryDir makes the folder with mode 0700 and a name nobody can guess,
    // inside the temporary folder as named (a missing one makes nothing); the
    // folder goes, with whatever a check left in it, when the process ends.
    static QTemporaryDir folder(QDir(TemporaryFolder::path()).filePath(QStringLiteral("orvalie-selfcheck-XXXXXX")));
    // Without it every store would land somewhere else: nothing is written.
    if (!folder.isValid())
        throw DatabaseError(QStringLiteral("dossier temporaire inutilisable : %1 (%2)")
                                .arg(TemporaryFolder::path(), folder.errorString()));
    return folder.path();
}

QString SelfCheck::temporaryPath(const QString& area, const QString& extension) {
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    return QDir(privateFolder()).filePath(QStringLiteral("orvalie-") + area + QLatin1Char('-') + uuid + extension);
}
