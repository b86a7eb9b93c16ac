#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

// A Firefox history (places.sqlite) of a long-used profile, kept as Firefox
// keeps it while it runs: pages of 32 KiB, in WAL mode, the file locked, its
// journal folded back every 64 pages. Its tables and indexes are Firefox's,
// less the columns no reader here looks at.
class FirefoxHistory {
public:
    explicit FirefoxHistory(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK)
            return;
        run("PRAGMA page_size=32768; PRAGMA journal_mode=WAL; PRAGMA locking_mode=EXCLUSIVE;"
            "PRAGMA wal_autocheckpoint=64;"
            "CREATE TABLE IF NOT EXISTS moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
            " rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL,"
            " typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER,"
            " guid TEXT, url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT);"
            "CREATE INDEX IF NOT EXISTS moz_places_url_hashindex ON moz_places (url_hash);"
            "CREATE INDEX IF NOT EXISTS moz_places_hostindex ON moz_places (rev_host);"
            "CREATE INDEX IF NOT EXISTS moz_places_frecencyindex ON moz_places (frecency);"
            "CREATE INDEX IF NOT EXISTS moz_places_lastvisitdateindex ON moz_places (last_visit_date);"
            "CREATE UNIQUE INDEX IF NOT EXISTS moz_places_guid_uniqueindex ON moz_places (guid);"
            "CREATE TABLE IF NOT EXISTS moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER,"
            " place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER);"
            "CREATE INDEX IF NOT EXISTS moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);"
            "CREATE INDEX IF NOT EXISTS moz_historyvisits_dateindex ON moz_historyvisits (visit_date);");
    }
    ~FirefoxHistory() { sqlite3_close(db_); }
    FirefoxHistory(const FirefoxHistory&) = delete;
    FirefoxHistory& operator=(const FirefoxHistory&) = delete;

    bool ok() const { return db_ && error_.isEmpty(); }
    const QString& error() const { return error_; }

    // `pages` pages of 400 sites and `visits` visits of them, over the last
    // year before `now` (seconds since 1970), the pages' titles
    // "Page <n> du site <s>".
    void fill(int pages, int visits, double now) {
        run("BEGIN;");
        run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO moz_places (id, url, title, rev_host, visit_count, frecency, last_visit_date, guid, url_hash,"
                " description) "
                "SELECT i, 'https://site' || (i % 400) || '.example/chemin/vers/la/page/' || i || '?source=lien&ref=' || hex(randomblob(8)),"
                " 'Page ' || i || ' du site ' || (i % 400), 'elpmaxe.' || (i % 400) || 'etis.', 2, i % 5000,"
                " %2 - (%1 - i) * 300000, hex(randomblob(6)), abs(random()), 'Ce que la page dit d''elle : ' || hex(randomblob(40))"
                " FROM n")
                .arg(pages)
                .arg(qint64(now * 1e6))
                .toUtf8());
        run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session) "
                           "SELECT i - 1, 1 + (i * 7919) % %2, %3 - (%1 - i) * 150000, 1, 0 FROM n")
                .arg(visits)
                .arg(pages)
                .arg(qint64(now * 1e6))
                .toUtf8());
        run("COMMIT;");
    }

    // A visit at `at` (seconds since 1970) of the page at `url` titled `title`,
    // a new page or one visited before, as Firefox records it: one transaction.
    void visit(const QString& url, const QString& title, double at) {
        run("BEGIN;");
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO moz_places (url, title, rev_host, visit_count, last_visit_date, guid, url_hash)"
                           " VALUES (?1, ?2, 'lacol.', 1, ?3, hex(randomblob(6)), abs(random()))",
                           -1, &s, nullptr);
        const QByteArray u = url.toUtf8(), t = title.toUtf8();
        sqlite3_bind_text(s, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 3, sqlite3_int64(at * 1e6));
        if (sqlite3_step(s) != SQLITE_DONE)
            error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(s);
        run(QStringLiteral("INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, session)"
                           " VALUES (0, last_insert_rowid(), %1, 1, 0)")
                .arg(qint64(at * 1e6))
                .toUtf8());
        run("COMMIT;");
    }

    // What every reader must find alike: the pages' count, ids, titles and visits.
    QString digest() {
        QString out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT count(*), sum(id), sum(length(title)), sum(last_visit_date % 1000003),"
                           " (SELECT count(*) FROM moz_historyvisits) FROM moz_places",
                           -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < 5; ++i)
                out += QString::number(sqlite3_column_int64(s, i)) + QLatin1Char(' ');
        sqlite3_finalize(s);
        return out;
    }
    static QString digestOf(const QString& path) {
        FirefoxHistory reader(path, true);
        return reader.digest();
    }

    void run(const QByteArray& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK && error_.isEmpty())
            error_ = QString::fromUtf8(message ? message : "?");
        sqlite3_free(message);
    }

private:
    FirefoxHistory(const QString& path, bool) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
    }
    sqlite3* db_ = nullptr;
    QString error_;
};
