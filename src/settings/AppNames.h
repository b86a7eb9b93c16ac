#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class AppLocator;

// Display names of applications by identifier, kept for the life of the
// process: the installed application's own name, else the built-in table (the
// known identifiers and the Linux ids that map to them), else the last segment
// of the identifier capitalised, else the identifier itself.
class AppNames {
public:
    explicit AppNames(AppLocator& locator) : locator_(locator) {}
    QString name(const QString& id);
    // The built-in name of an identifier, compared without case.
    static QString knownName(const QString& id);

private:
    AppLocator& locator_;
    QHash<QString, QString> cache_;
};

// The name through the running program's locator; main thread only.
QString appName(const QString& id);

// Identifiers ordered by their display names, ignoring case under the program
// locale's rules; equal names keep their order.
QStringList sortedByName(const QStringList& ids, const std::function<QString(const QString&)>& name);
