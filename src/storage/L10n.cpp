#include "storage/L10n.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QPointer>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {
// One English table per area, "<area>_en.qm"; each text lives in exactly one of them.
QStringList englishTables() {
    QStringList tables;
    const QDir folder(QStringLiteral(":/i18n"));
    for (const QString& name : folder.entryList({QStringLiteral("*_en.qm")}, QDir::Files, QDir::Name))
        tables << folder.filePath(name);
    return tables;
}

enum : int { undecided = 0, french = 1, english = 2 };
std::atomic<int> state{undecided};
QMutex decideMutex;

int current() {
    const int known = state.load(std::memory_order_acquire);
    if (known != undecided)
        return known;
    QMutexLocker lock(&decideMutex);
    if (state.load(std::memory_order_relaxed) == undecided) {
        const QString decided = L10n::decide(L10n::offeredLanguages(), QLocale::system().uiLanguages());
        state.store(decided == QLatin1String("en") ? english : french, std::memory_order_release);
    }
    return state.load(std::memory_order_relaxed);
}

QString languageCode(const QString& tag) {
    return tag.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

// Loaded once for the process and never freed: the application may hold them.
const std::vector<QTranslator*>& loadedTables() {
    static const std::vector<QTranslator*> tables = [] {
        std::vector<QTranslator*> loaded;
        for (const QString& path : englishTables()) {
            auto* t = new QTranslator;
            if (t->load(path))
                loaded.push_back(t);
            else
                delete t;
        }
        return loaded;
    }();
    return tables;
}

// Cleared by Qt when that application object goes away.
QPointer<QCoreApplication> installedIn;
std::vector<QTranslator*> installedTables;
QPointer<QCoreApplication> qtInstalledIn;
QTranslator* qtInstalled = nullptr;
}

namespace L10n {
QString decide(const QStringList& offered, const QStringList& preferred) {
    const bool offersEnglish = std::any_of(offered.begin(), offered.end(),
                                           [](const QString& l) { return languageCode(l) == QLatin1String("en"); });
    // English only when it is the user's very first choice: German then English stays French.
    if (offersEnglish && !preferred.isEmpty() && languageCode(preferred.first()) == QLatin1String("en"))
        return QStringLiteral("en");
    return QStringLiteral("fr");
}

QStringList offeredLanguages() {
    QStringList offered{QStringLiteral("fr")};
    if (!englishTables().isEmpty())
        offered << QStringLiteral("en");
    return offered;
}

QString language() { return current() == english ? QStringLiteral("en") : QStringLiteral("fr"); }

bool isEnglish() { return current() == english; }

void setLanguage(const QString& language) {
    QMutexLocker lock(&decideMutex);
    state.store(language == QLatin1String("en") ? english : french, std::memory_order_release);
}

bool installTranslator() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!isEnglish() || !app)
        return false;
    // One table for the process; a later application object (a tool's, then the
    // program's own) gets it installed again.
    const std::vector<QTranslator*>& tables = loadedTables();
    if (tables.empty())
        return false;
    if (installedIn != app) {
        for (QTranslator* t : tables)
            QCoreApplication::installTranslator(t);
        installedIn = app;
        installedTables = tables;
    }
    return true;
}

void removeTranslator() {
    if (QCoreApplication::instance())
        for (QTranslator* t : installedTables)
            QCoreApplication::removeTranslator(t);
    installedTables.clear();
    installedIn = nullptr;
}

QString englishText(const char* context, const QString& source) {
    const QByteArray key = source.toUtf8();
    for (const QTranslator* t : loadedTables()) {
        const QString found = t->translate(context, key.constData());
        if (!found.isEmpty())
            return found;
    }
    return source;
}

bool installQtTranslator() {
    QCoreApplication* app = QCoreApplication::instance();
    if (isEnglish() || !app)
        return false;
    // Loaded once for the process, from the folder of the Qt the program runs on.
    static QTranslator* const table = [] {
        auto* t = new QTranslator;
        if (t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return t;
        delete t;
        return static_cast<QTranslator*>(nullptr);
    }();
    if (!table)
        return false;
    if (qtInstalledIn != app) {
        QCoreApplication::installTranslator(table);
        qtInstalledIn = app;
        qtInstalled = table;
    }
    return true;
}

void removeQtTranslator() {
    if (QCoreApplication::instance() && qtInstalled)
        QCoreApplication::removeTranslator(qtInstalled);
    qtInstalled = nullptr;
    qtInstalledIn = nullptr;
}
}
