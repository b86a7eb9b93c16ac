#include "cli/CommandLineTools.h"

#include "focus/Holidays.h"
#include "storage/Console.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QHash>

namespace CommandLineTools {
namespace {
QHash<QString, Tool>& tools() {
    static QHash<QString, Tool> map;
    return map;
}
const QString renderIcon = QStringLiteral("--render-icon");
const QString renderPage = QStringLiteral("--render-page");
}

const QStringList& precedence() {
    static const QStringList order = {
        QStringLiteral("--test-data"),     QStringLiteral("--categories"),    QStringLiteral("--migrate"),
        QStringLiteral("--bench"),         QStringLiteral("--test-sync"),     QStringLiteral("--test-timeline"),
        QStringLiteral("--test-summary"),  QStringLiteral("--test-import"),   QStringLiteral("--test-capture2"),
        QStringLiteral("--test-capture"),  QStringLiteral("--test-rules"),    QStringLiteral("--test-billing"),
        QStringLiteral("--test-store"),    QStringLiteral("--test-holidays"), QStringLiteral("--test-reports"),
        QStringLiteral("--test-invoicing"), QStringLiteral("--test-focus"),   QStringLiteral("--test-mcp")};
    return order;
}

void registerTool(const QString& option, Tool tool) { tools().insert(option, std::move(tool)); }

bool isRegistered(const QString& option) { return tools().contains(option); }

Decision decide(const QStringList& args, const std::function<bool(const QString&)>& registered) {
    Decision d;
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--test-"))) {
            d.builtInHolidays = true;
            break;
        }

    // The two options with values count only when enough arguments follow.
    const auto withValues = [&](const QString& option, int count) -> bool {
        const qsizetype i = args.indexOf(option);
        if (i < 0 || i + count >= args.size() || !registered(option))
            return false;
        d.action = Decision::Action::runTool;
        d.option = option;
        d.toolArguments = args.mid(i + 1, count);
        return true;
    };
    if (withValues(renderIcon, 1) || withValues(renderPage, 3))
        return d;

    for (const QString& option : precedence())
        if (registered(option) && args.contains(option)) {
            d.action = Decision::Action::runTool;
            d.option = option;
            return d;
        }

    for (qsizetype i = 1; i < args.size(); ++i)
        if (args[i].startsWith(QLatin1String("--")) && args[i] != QLatin1String("--no-window")) {
            d.action = Decision::Action::unknownOption;
            d.offending = args[i];
            return d;
        }
    return d;
}

Decision decide(const QStringList& arguments) { return decide(arguments, isRegistered); }

std::optional<int> handle(const QStringList& arguments) {
    const Decision d = decide(arguments);
    if (d.builtInHolidays)
        Holidays::builtInOnly = true;
    switch (d.action) {
    case Decision::Action::startApplication:
        return std::nullopt;
    case Decision::Action::unknownOption:
        Console::err(QStringLiteral("Option inconnue ou incomplète : ") + d.offending);
        return 2;
    case Decision::Action::runTool:
        break;
    }
    int status = 1;
    try {
        status = tools().value(d.option)(d.toolArguments);
    } catch (const DatabaseError& e) {
        // A store a tool needed could not be made: the self-checks' setup failure line.
        Console::out(QStringLiteral("ÉCHEC : ") + e.description());
    }
    // Output that never arrived is a failure, whatever the tool concluded.
    if (const std::optional<QString> reason = Console::finish()) {
        Console::err(QCoreApplication::translate("CommandLineTools", "Sortie standard non écrite : %1").arg(*reason));
        return 1;
    }
    return status;
}

int migrateReport() {
    const QString path = Database::defaultURL();
    try {
        Database db(path);
        // Damaged pages read as a sound file until a query reaches them.
        if (const std::optional<QString> damage = db.damage())
            throw DatabaseError(QCoreApplication::translate("CommandLineTools", "fichier endommagé : %1").arg(*damage),
                                DatabaseError::Fault::damaged);
        std::int64_t version = -1;
        try {
            db.forEachRow(QStringLiteral("PRAGMA user_version"), {}, [&](const Row& r) {
                if (version < 0)
                    version = r.int64(0);
            });
        } catch (const DatabaseError&) {
            version = -1;
        }
        Console::out(QStringLiteral("Base %1 : version %2").arg(path).arg(version));
        return 0;
    } catch (const DatabaseError& e) {
        Console::out(QStringLiteral("Base %1 non ouverte : %2").arg(path, e.description()));
        return 1;
    }
}

}
