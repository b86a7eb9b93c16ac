#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtEndian>
#include <gtest/gtest.h>
#include <lz4.h>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

// Firefox's session file, made as Firefox writes it.

// The header, the JSON's size, one LZ4 block.
inline QByteArray mozLz4(const QByteArray& json) {
    QByteArray out("mozLz40\0", 8);
    char size[4];
    qToLittleEndian<quint32>(quint32(json.size()), size);
    out.append(size, 4);
    QByteArray block(LZ4_compressBound(int(json.size())), Qt::Uninitialized);
    const int n = LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size()));
    out.append(block.constData(), n);
    return out;
}

// A session's JSON: each window a list of (title, address) tabs and the selected one.
struct TabSpec {
    QString title;
    QString url;
};
// A tab with the pages it showed, in order, and the one it shows (from 1).
struct TabHistory {
    std::vector<TabSpec> pages;
    int index = 1;
};
// A window: its tabs, the selected one, and the tabs closed lately.
struct WindowSpec {
    std::vector<TabHistory> tabs;
    int selected = 1;
    std::vector<TabHistory> closed = {};
};
inline QJsonObject tabJson(const TabHistory& tab) {
    QJsonArray entries;
    for (const TabSpec& t : tab.pages) {
        QJsonObject entry{{QStringLiteral("url"), t.url}};
        if (!t.title.isEmpty())
            entry.insert(QStringLiteral("title"), t.title);
        entries.append(entry);
    }
    return QJsonObject{{QStringLiteral("entries"), entries}, {QStringLiteral("index"), tab.index}};
}
inline QJsonObject windowJson(const WindowSpec& w) {
    QJsonArray tabs;
    for (const TabHistory& t : w.tabs)
        tabs.append(tabJson(t));
    // Firefox keeps a closed tab's history under "state", beside what its menu shows.
    QJsonArray closed;
    for (const TabHistory& t : w.closed)
        closed.append(QJsonObject{{QStringLiteral("state"), tabJson(t)},
                                  {QStringLiteral("title"), t.pages.at(std::size_t(t.index - 1)).title},
                                  {QStringLiteral("closedAt"), 1792400000000.0}});
    return QJsonObject{{QStringLiteral("tabs"), tabs},
                       {QStringLiteral("selected"), w.selected},
                       {QStringLiteral("_closedTabs"), closed}};
}
// The open windows and those closed lately; the one in front (from 1), when said.
inline QByteArray sessionWithHistory(const std::vector<WindowSpec>& windows,
                                     const std::vector<WindowSpec>& closedWindows = {}, int selectedWindow = 0) {
    QJsonArray list;
    for (const WindowSpec& w : windows)
        list.append(windowJson(w));
    QJsonArray closedList;
    for (const WindowSpec& w : closedWindows)
        closedList.append(windowJson(w));
    QJsonObject session{{QStringLiteral("version"), QJsonArray{QStringLiteral("sessionrestore"), 1}},
                        {QStringLiteral("windows"), list},
                        {QStringLiteral("_closedWindows"), closedList}};
    if (selectedWindow > 0)
        session.insert(QStringLiteral("selectedWindow"), selectedWindow);
    return QJsonDocument(session).toJson(QJsonDocument::Compact);
}
inline QByteArray sessionJson(const std::vector<std::pair<std::vector<TabSpec>, int>>& windows) {
    std::vector<WindowSpec> specs;
    for (const auto& [tabs, selected] : windows) {
        WindowSpec w{{}, selected, {}};
        for (const TabSpec& t : tabs)
            w.tabs.push_back({{t}, 1});
        specs.push_back(std::move(w));
    }
    return sessionWithHistory(specs);
}

// Writes `path` as Firefox does: a new file renamed over the old one.
inline void replaceSession(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path + QStringLiteral(".tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    QFile::remove(path);
    ASSERT_TRUE(QFile::rename(f.fileName(), path));
}

// Firefox's history (places.sqlite) as Firefox keeps it while it runs: in WAL
// mode, its journal never folded back, the file locked against other readers.
class FirefoxHistoryFile {
public:
    explicit FirefoxHistoryFile(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) != SQLITE_OK)
            ADD_FAILURE() << sqlite3_errmsg(db_);
        run("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; PRAGMA locking_mode=EXCLUSIVE;"
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
            " visit_count INTEGER DEFAULT 0, last_visit_date INTEGER);"
            "CREATE UNIQUE INDEX moz_places_url_uniqueindex ON moz_places (url);");
    }
    ~FirefoxHistoryFile() { sqlite3_close(db_); }
    FirefoxHistoryFile(const FirefoxHistoryFile&) = delete;
    FirefoxHistoryFile& operator=(const FirefoxHistoryFile&) = delete;

    // A visit of the page at `at` (seconds since 1970), or a new title of a
    // page visited: Firefox keeps each page's latest visit, in microseconds.
    void visit(const TabSpec& page, std::optional<double> at = std::nullopt) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_,
                           "INSERT INTO moz_places (url, title, visit_count, last_visit_date) VALUES (?1, ?2, 1, ?3) "
                           "ON CONFLICT (url) DO UPDATE SET title = ?2, last_visit_date = ifnull(?3, last_visit_date)",
                           -1, &s, nullptr);
        const QByteArray url = page.url.toUtf8(), title = page.title.toUtf8();
        sqlite3_bind_text(s, 1, url.constData(), int(url.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        if (at)
            sqlite3_bind_int64(s, 3, sqlite3_int64(*at * 1e6));
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(s);
    }

private:
    void run(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << error;
        sqlite3_free(error);
    }
    sqlite3* db_ = nullptr;
};
