#include "TrackerFixture.h"

#include "FirefoxHistory.h"
#include "FirefoxSessionFile.h"
#include "capture/BrowserInspector.h"
#include "platform/linux/LinuxWindowDetails.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <limits>
#include <ostream>

// A browser row's window title waits for the browser to tell the row's site:
// the title of an excluded site or a private tab never reaches the database,
// not even until the answer, and the row is one private row for as long as the
// page stays in front. Ticks run one by one on the fake clock; the database and
// every write made to it are read after each of them.
namespace {

using Kind = Activity::Kind;

const QString chromeID = QStringLiteral("com.google.Chrome");
const QString page = QStringLiteral("Mes comptes — Banque Arvel");
const QString other = QStringLiteral("Devis — Karvel");
const QString excludedAddress = QStringLiteral("https://espace.banque-arvel.fr/comptes");
const QString otherAddress = QStringLiteral("https://docs.karvel.fr/devis");

// Chromium answers its script; Firefox through the session it writes.
enum class Browser { chromium, firefox };
enum class Answer { excludedSite, privateTab, otherSite, none };

const char* nameOf(Browser b) { return b == Browser::chromium ? "chromium" : "firefox"; }
void PrintTo(Browser b, std::ostream* os) { *os << nameOf(b); }

class BrowserTitles : public TrackerFixture {
protected:
    BrowserTitles() {
        Settings::standard().setValue(QStringLiteral("excludedDomains"), QStringList{QStringLiteral("banque-arvel.fr")});
        // Every row as each write to the table carried it, even when a later write changed it.
        temp.db().execute(QStringLiteral("CREATE TEMP TABLE written (title TEXT, kind TEXT, domain TEXT)"));
        temp.db().execute(QStringLiteral("CREATE TEMP TRIGGER written_insert AFTER INSERT ON activity "
                                         "BEGIN INSERT INTO written VALUES (NEW.title, NEW.kind, NEW.domain); END"));
        temp.db().execute(QStringLiteral("CREATE TEMP TRIGGER written_update AFTER UPDATE ON activity "
                                         "BEGIN INSERT INTO written VALUES (NEW.title, NEW.kind, NEW.domain); END"));
        // Firefox's answers wait until the test delivers them, as a script's do.
        platform.details.hold = true;
    }

    static QString idOf(Browser b) { return b == Browser::chromium ? chromeID : BrowserInspector::firefoxID; }
    static FrontApp window(Browser b, const QString& title, qint64 pid = 60) {
        return FrontApp{idOf(b), b == Browser::chromium ? QStringLiteral("Google Chrome") : QStringLiteral("Firefox"),
                        pid, title, std::nullopt};
    }
    // What the browser will say of the tab showing `title`.
    void answers(Browser b, const QString& title, Answer a) {
        if (b == Browser::firefox) {
            if (a == Answer::excludedSite)
                platform.details.tabs[title] = excludedAddress;
            else if (a == Answer::otherSite)
                platform.details.tabs[title] = otherAddress;
            return;  // no entry: the session never shows it, the reader gives up
        }
        const std::optional<QString> text = a == Answer::excludedSite ? std::optional(excludedAddress)
                                            : a == Answer::otherSite  ? std::optional(otherAddress)
                                            : a == Answer::privateTab ? std::optional(QStringLiteral("PRIVATE"))
                                                                      : std::nullopt;
        platform.scripts.responder = [text](const QString&) {
            return text ? ScriptResult{text, std::nullopt, false}
                        : ScriptResult{std::nullopt, QStringLiteral("pas de réponse"), false};
        };
    }
    // Starts recording with `front` in front, every publication of the open row kept.
    void startWatching(const FrontApp& front) {
        platform.front.front = front;
        makeTracker();
        QObject::connect(tracker.get(), &ActivityTracker::currentChanged, [this] {
            if (tracker->current())
                published.push_back(*tracker->current());
        });
        tracker->start();
    }
    // The next case of a table starts from nothing recorded, at the base time.
    void forget() {
        tracker.reset();
        for (const Activity& row : rows())
            store.remove(row.id);
        temp.db().execute(QStringLiteral("DELETE FROM written"));
        published.clear();
        at(0);
    }
    // The browser answers every question asked so far.
    void deliver() {
        platform.scripts.deliverAll();
        platform.details.release();
        settle();
    }
    std::vector<std::optional<QString>> writtenTitles() {
        return temp.db().query(QStringLiteral("SELECT title FROM written ORDER BY rowid"), {},
                               [](const Row& r) { return r.text(0); });
    }
    // The title is in no stored row, was carried by no write, and was never published.
    void expectNowhere(const QString& title) {
        const auto holding = [&](const std::vector<Activity>& list) {
            return std::count_if(list.begin(), list.end(), [&](const Activity& a) { return a.title == title; });
        };
        const std::vector<std::optional<QString>> written = writtenTitles();
        EXPECT_EQ(holding(rows()), 0) << "stored rows holding the title";
        EXPECT_EQ(std::count(written.begin(), written.end(), std::optional(title)), 0) << "writes carrying the title";
        EXPECT_EQ(holding(published), 0) << "publications showing the title";
    }

    // The site was carried by no write and never published.
    void expectNeverSite(const QString& site) {
        EXPECT_EQ(temp.db().query(QStringLiteral("SELECT count(*) FROM written WHERE domain = ?"), {site},
                                  [](const Row& r) { return r.int64(0); }),
                  std::vector<std::int64_t>{0});
        EXPECT_TRUE(
            std::none_of(published.begin(), published.end(), [&](const Activity& a) { return a.domain == site; }));
    }

    std::vector<Activity> published;
};

struct Case {
    const char* name;
    Browser browser;
    Answer answer;
    double answerAt;  // seconds after the page came to the front; past 25: after the last tick
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PrivatePage : public BrowserTitles, public ::testing::WithParamInterface<Case> {};

TEST_P(PrivatePage, IsOnePrivateRowAndItsTitleNeverReachesTheDatabase) {
    const Case& c = GetParam();
    BrowserInspector::setEnabled(idOf(c.browser), true);
    answers(c.browser, page, c.answer);
    startWatching(window(c.browser, page));
    bool delivered = false;
    const auto deliverBy = [&](double t) {
        if (!delivered && c.answerAt <= t) {
            at(c.answerAt);
            deliver();
            delivered = true;
        }
    };
    deliverBy(0);
    for (double t = 5; t <= 25; t += 5) {
        SCOPED_TRACE(t);
        deliverBy(t);
        tickAt(t);
        ASSERT_EQ(rows().size(), 1u);
        expectNowhere(page);
    }
    deliverBy(1e9);
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, Kind::privateTime);
    EXPECT_DOUBLE_EQ(stored[0].start, base);
    EXPECT_DOUBLE_EQ(stored[0].end, base + 25);
    EXPECT_FALSE(stored[0].title);
    EXPECT_FALSE(stored[0].domain);
    EXPECT_FALSE(stored[0].url);
    expectNowhere(page);
    ASSERT_TRUE(tracker->current());
    EXPECT_EQ(tracker->current()->kind, Kind::privateTime);
}

INSTANTIATE_TEST_SUITE_P(
    Recorder, PrivatePage,
    ::testing::Values(Case{"ChromiumExcludedSiteAnsweredAtOnce", Browser::chromium, Answer::excludedSite, 0},
                      Case{"ChromiumExcludedSiteAnsweredAfterATick", Browser::chromium, Answer::excludedSite, 7},
                      Case{"ChromiumExcludedSiteAnsweredLast", Browser::chromium, Answer::excludedSite, 30},
                      Case{"ChromiumPrivateTab", Browser::chromium, Answer::privateTab, 7},
                      Case{"FirefoxExcludedSiteAnsweredAtOnce", Browser::firefox, Answer::excludedSite, 0},
                      Case{"FirefoxExcludedSiteAnsweredAfterTwoTicks", Browser::firefox, Answer::excludedSite, 12},
                      Case{"FirefoxExcludedSiteAnsweredLast", Browser::firefox, Answer::excludedSite, 30}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class EachBrowser : public BrowserTitles, public ::testing::WithParamInterface<Browser> {};

// Until the site is known the open row shows the application alone: nothing
// that could belong to a private page.
TEST_P(EachBrowser, TitleOfAnotherSiteComesWithItsSite) {
    const Browser b = GetParam();
    BrowserInspector::setEnabled(idOf(b), true);
    answers(b, page, Answer::otherSite);
    startWatching(window(b, page));
    tickAt(5);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_FALSE(rows()[0].title);
    ASSERT_TRUE(tracker->current());
    EXPECT_EQ(tracker->current()->kind, Kind::app);
    EXPECT_EQ(tracker->current()->appName, window(b, page).displayName);
    EXPECT_FALSE(tracker->current()->title);
    EXPECT_FALSE(tracker->current()->domain);
    expectNowhere(page);

    at(7);
    deliver();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].title, page);
    EXPECT_EQ(rows()[0].domain, QStringLiteral("docs.karvel.fr"));
    EXPECT_EQ(tracker->current()->title, page);
    EXPECT_EQ(tracker->current()->domain, QStringLiteral("docs.karvel.fr"));
    // Classified again with what it now shows.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().title, page);
    // Written once, with its site.
    EXPECT_EQ(writtenTitles().back(), page);

    for (double t = 10; t <= 25; t += 5)
        tickAt(t);
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(stored[0].end, base + 25);
    EXPECT_EQ(stored[0].title, page);
}

// No answer (a script error, a session that never shows the window): the title
// is stored as any window's. While it waits, the ticks see the same window.
TEST_P(EachBrowser, WithoutAnswerTheWindowTitleIsStored) {
    const Browser b = GetParam();
    BrowserInspector::setEnabled(idOf(b), true);
    answers(b, page, Answer::none);
    startWatching(window(b, page));
    tickAt(5);
    tickAt(10);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_FALSE(rows()[0].title);
    at(12);
    deliver();
    for (double t = 15; t <= 25; t += 5)
        tickAt(t);
    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].kind, Kind::app);
    EXPECT_EQ(stored[0].title, page);
    EXPECT_FALSE(stored[0].domain);
    EXPECT_DOUBLE_EQ(stored[0].end, base + 25);
    EXPECT_EQ(tracker->current()->title, page);
}

// The page changes in the same tab: its row ends, the next one waits for its
// own site. An answer that comes after its row ended completes that row, and
// only that one.
TEST_P(EachBrowser, TitleChangeInTheTabEndsTheRowOnce) {
    const Browser b = GetParam();
    struct Sequence {
        const char* name;
        Answer answer;
        bool firstInTime;  // the first page's answer comes while its row is open, else with the second's
    };
    const Sequence sequences[] = {
        {"other site, answered in time", Answer::otherSite, true},
        {"other site, answered late", Answer::otherSite, false},
        {"excluded site, answered in time", Answer::excludedSite, true},
        {"excluded site, answered late", Answer::excludedSite, false},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        forget();
        BrowserInspector::setEnabled(idOf(b), true);
        answers(b, page, s.answer);
        answers(b, other, s.answer);
        startWatching(window(b, page));
        if (s.firstInTime) {
            at(2);
            deliver();
        }
        tickAt(5);
        at(8);
        platform.front.setTitle(other);
        tickAt(10);
        ASSERT_EQ(rows().size(), 2u);
        tickAt(15);  // still waiting for the new row's site: no new row
        ASSERT_EQ(rows().size(), 2u);
        at(17);
        deliver();
        tickAt(20);
        tickAt(25);
        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_DOUBLE_EQ(stored[0].end, base + 10);
        EXPECT_DOUBLE_EQ(stored[1].start, base + 10);
        EXPECT_DOUBLE_EQ(stored[1].end, base + 25);
        if (s.answer == Answer::excludedSite) {
            for (const Activity& row : stored) {
                EXPECT_EQ(row.kind, Kind::privateTime);
                EXPECT_FALSE(row.title);
            }
            expectNowhere(page);
            expectNowhere(other);
        } else {
            EXPECT_EQ(stored[0].title, page);
            EXPECT_EQ(stored[1].title, other);
            for (const Activity& row : stored)
                EXPECT_EQ(row.domain, QStringLiteral("docs.karvel.fr"));
        }
    }
}

// Split in two while the site is awaited (another project chosen): the new
// row asks for its own site and each half gets it.
TEST_P(EachBrowser, SplitWhileTheSiteIsAwaitedCompletesBothHalves) {
    const Browser b = GetParam();
    for (const Answer a : {Answer::otherSite, Answer::excludedSite}) {
        SCOPED_TRACE(a == Answer::otherSite ? "other site" : "excluded site");
        forget();
        BrowserInspector::setEnabled(idOf(b), true);
        answers(b, page, a);
        startWatching(window(b, page));
        tickAt(5);
        at(7);
        tracker->splitNow();
        at(9);
        deliver();
        tickAt(10);
        tickAt(15);
        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_DOUBLE_EQ(stored[1].start, base + 7);
        EXPECT_DOUBLE_EQ(stored[1].end, base + 15);
        for (const Activity& row : stored) {
            if (a == Answer::otherSite) {
                EXPECT_EQ(row.title, page);
                EXPECT_EQ(row.domain, QStringLiteral("docs.karvel.fr"));
            } else {
                EXPECT_EQ(row.kind, Kind::privateTime);
            }
        }
        if (a == Answer::excludedSite)
            expectNowhere(page);
    }
}

INSTANTIATE_TEST_SUITE_P(Recorder, EachBrowser, ::testing::Values(Browser::chromium, Browser::firefox),
                         [](const ::testing::TestParamInfo<Browser>& info) { return std::string(nameOf(info.param)); });

// A browser that tells no site here (Chromium without scripts, a browser not
// enabled, a window without title or process): its row keeps its window title
// from the first write, as README says; nothing waits.
TEST_F(BrowserTitles, BrowserThatTellsNoSiteKeepsItsTitleAtOnce) {
    const struct {
        const char* name;
        Browser browser;
        bool enabled;
        bool scripts;
        qint64 pid;
    } cases[] = {
        {"chromium without scripts", Browser::chromium, true, false, 60},
        {"chromium not enabled", Browser::chromium, false, true, 60},
        {"firefox not enabled", Browser::firefox, false, true, 60},
        {"firefox window without process", Browser::firefox, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forget();
        Settings::standard().remove(QStringLiteral("enabledBrowsers"));
        BrowserInspector::setEnabled(idOf(c.browser), c.enabled);
        platform.scripts.available = c.scripts;
        answers(c.browser, page, Answer::otherSite);
        startWatching(window(c.browser, page, c.pid));
        const std::vector<std::optional<QString>> written = writtenTitles();
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.front(), page);
        ASSERT_FALSE(published.empty());
        EXPECT_EQ(published.front().title, page);
        EXPECT_EQ(platform.scripts.pending(), 0);
        deliver();
        tickAt(5);
        tickAt(10);
        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].title, page);
        EXPECT_FALSE(stored[0].domain);
    }
}

// Firefox writes a new tab into its session 15 to 25 seconds after it opened,
// and the tab it was opened from may hold the start of its title ("Brenol"
// for "Brenol - Devis"): the row waits for the write that holds the new tab,
// with neither site nor title, and never takes the older tab's site. Read by
// the real reader from a session file of the test's own; ticks on the fake clock.
class FirefoxSessionWrites : public BrowserTitles {
protected:
    ~FirefoxSessionWrites() override {
        tracker.reset();
        platform.realDetails = nullptr;
    }
    // A new home folder with one Firefox profile holding `tabs`, read by a new reader.
    void freshSession(const std::vector<TabSpec>& tabs) {
        forget();
        platform.realDetails = nullptr;
        reader.reset();
        home = std::make_unique<QTemporaryDir>();
        replaceSession(home->filePath(QStringLiteral(".mozilla/firefox/profiles.ini")), "[Profile0]\nIsRelative=1\nPath=p\n");
        writeSession(tabs);
        LinuxWindowDetails::Places places;
        places.home = home->path();
        places.dataHome = home->filePath(QStringLiteral(".local/share"));
        places.configHome = home->filePath(QStringLiteral(".config"));
        reader = std::make_unique<LinuxWindowDetails>(places);
        // However slow the machine, the reader waits for the write.
        reader->tabPatience = std::numeric_limits<int>::max();
        platform.realDetails = reader.get();
    }
    void writeSession(const std::vector<TabSpec>& tabs) { writeJson(sessionJson({{tabs, 1}})); }
    void writeJson(const QByteArray& json) {
        replaceSession(home->filePath(QStringLiteral(".mozilla/firefox/p/sessionstore-backups/recovery.jsonlz4")),
                       mozLz4(json));
    }
    // Every read asked so far has ended and its answer, if any, is applied.
    void readsDone() {
        reader->waitForReads();
        settle();
    }
    // Nor in the bytes of the database and its journal.
    void expectNotInFiles(const QString& text) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
            QFile file(temp.path() + suffix);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
            EXPECT_FALSE(file.readAll().contains(text.toUtf8())) << qPrintable(file.fileName());
        }
    }
    // A visit of a page, `at` seconds from the base time; none: a new title of
    // the page only.
    struct Visit {
        Visit(TabSpec p, std::optional<double> a = std::nullopt) : page(std::move(p)), at(a) {}
        TabSpec page;
        std::optional<double> at;
    };
    // At `at` seconds: the window shows `window` (none: unchanged), the history
    // takes `visits`, then Firefox writes `write` (none: no write).
    struct Step {
        double at;
        std::optional<TabSpec> window;
        std::vector<Visit> visits;
        QByteArray write = {};
    };
    struct Expected {
        QString window;
        std::optional<QString> site;  // none with `kept` false: private
        bool kept;
    };
    static QString shown(const TabSpec& page) { return page.title + QStringLiteral(" — Mozilla Firefox"); }
    // From a new home folder whose Firefox wrote `before` and holds `history`:
    // the steps, the end of the reader's wait, then the rows stored. A private
    // row's title is nowhere, not even in the database's bytes.
    void play(const QByteArray& before, const std::vector<Visit>& history, const std::vector<Step>& steps,
              const std::vector<Expected>& expected) {
        freshSession({});
        writeJson(before);
        reader->tabPatience = 45000;
        FirefoxHistoryFile places(home->filePath(QStringLiteral(".mozilla/firefox/p/places.sqlite")));
        const auto record = [&](const std::vector<Visit>& visits) {
            for (const Visit& v : visits)
                places.visit(v.page, v.at ? std::optional(base + *v.at) : std::nullopt);
        };
        record(history);
        const auto readAll = [&] {
            readsDone();
            readsDone();
        };
        for (const Step& step : steps) {
            clock.advance(base + step.at - clock.now());
            record(step.visits);
            if (step.window) {
                if (step.at == 0)
                    startWatching(window(Browser::firefox, shown(*step.window)));
                else {
                    platform.front.setTitle(shown(*step.window));
                    tickAt(step.at);
                }
            }
            readAll();
            if (!step.write.isEmpty()) {
                writeJson(step.write);
                // The reader's next look at the session.
                clock.advance(5);
                readAll();
            }
        }
        // The reader's next look, then the end of its wait.
        clock.advance(5);
        readAll();
        clock.advance(60);
        readAll();

        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), expected.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            SCOPED_TRACE(expected[i].window.toStdString());
            EXPECT_EQ(stored[i].kind, expected[i].kept ? Kind::app : Kind::privateTime);
            EXPECT_EQ(stored[i].title, expected[i].kept ? std::optional(expected[i].window) : std::nullopt);
            EXPECT_EQ(stored[i].domain, expected[i].site);
            if (expected[i].kept)
                continue;
            expectNowhere(expected[i].window);
            expectNotInFiles(expected[i].window.section(QStringLiteral(" — "), 0, 0));
        }
    }
    template <class Done>
    bool waitFor(Done done) {
        QDeadlineTimer deadline(60000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<LinuxWindowDetails> reader;
};

TEST_F(FirefoxSessionWrites, RowWaitsForTheTabItShowsAndNeverTakesAnotherTabsSite) {
    BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
    const QString brenol = QStringLiteral("https://brenol.example/");
    const QString espace = QStringLiteral("https://espace.karvel.fr/");
    const struct {
        const char* name;
        std::vector<TabSpec> before;  // the session when the window comes to the front
        QString window;
        std::vector<TabSpec> after;  // written later; empty: never
        QString olderSite;           // the site of a tab that is not in front
        std::optional<QString> site;
        bool isPrivate;
    } cases[] = {
        {"new tab of another site",
         {{QStringLiteral("Brenol"), brenol}},
         QStringLiteral("Brenol - Devis — Mozilla Firefox"),
         {{QStringLiteral("Brenol"), brenol}, {QStringLiteral("Brenol - Devis"), otherAddress}},
         QStringLiteral("brenol.example"),
         QStringLiteral("docs.karvel.fr"),
         false},
        {"new tab of an excluded site",
         {{QStringLiteral("Espace"), espace}},
         QStringLiteral("Espace - Banque Arvel — Mozilla Firefox"),
         {{QStringLiteral("Espace"), espace}, {QStringLiteral("Espace - Banque Arvel"), excludedAddress}},
         QStringLiteral("espace.karvel.fr"),
         std::nullopt,
         true},
        // Which of them is in front no file tells: one excluded makes the time private.
        {"two tabs of that title, one excluded",
         {{QStringLiteral("Espace client"), espace}, {QStringLiteral("Espace client"), excludedAddress}},
         QStringLiteral("Espace client — Mozilla Firefox"),
         {},
         QStringLiteral("espace.karvel.fr"),
         std::nullopt,
         true},
        {"two tabs of that title, none excluded",
         {{QStringLiteral("Espace client"), espace}, {QStringLiteral("Espace client"), otherAddress}},
         QStringLiteral("Espace client — Mozilla Firefox"),
         {},
         QStringLiteral("espace.karvel.fr"),
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession(c.before);
        startWatching(window(Browser::firefox, c.window));
        readsDone();
        for (double t = 5; t <= 10; t += 5) {
            tickAt(t);
            readsDone();
        }
        if (!c.after.empty()) {
            // Not in the file yet: neither a site nor the title.
            const std::vector<Activity> stored = rows();
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].kind, Kind::app);
            EXPECT_FALSE(stored[0].domain);
            EXPECT_FALSE(stored[0].title);
            ASSERT_TRUE(tracker->current());
            EXPECT_FALSE(tracker->current()->domain);
            writeSession(c.after);
            ASSERT_TRUE(waitFor([&] {
                return tracker->current()
                       && (tracker->current()->domain || tracker->current()->kind != Kind::app);
            }));
        }
        tickAt(15);
        tickAt(20);
        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_DOUBLE_EQ(stored[0].end, base + 20);
        if (c.isPrivate) {
            EXPECT_EQ(stored[0].kind, Kind::privateTime);
            EXPECT_FALSE(stored[0].title);
            EXPECT_FALSE(stored[0].domain);
            expectNowhere(c.window);
        } else {
            EXPECT_EQ(stored[0].kind, Kind::app);
            EXPECT_EQ(stored[0].title, c.window);
            EXPECT_EQ(stored[0].domain, c.site);
        }
        // The site of a tab that is not in front was never written nor shown.
        expectNeverSite(c.olderSite);
    }
}

// A page of an excluded site that the user leaves before Firefox next writes
// its session (navigated away in its tab, or its tab closed) is never written
// as a tab's page: the next write holds it only in the tab's history, among
// the closed tabs or in a closed window. Its row becomes private there, its title never written; and
// a row that took the site of a normal tab of the same title becomes private
// when a later write shows the excluded page too. Then the reader's wait ends
// on the fake clock.
TEST_F(FirefoxSessionWrites, PageOfAnExcludedSiteLeftBeforeTheWriteStaysPrivate) {
    BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
    const QString coffre = QStringLiteral("Coffre Hetre 1188");
    const QString coffreAddress = QStringLiteral("https://espace.banque-arvel.fr/coffre/1188");
    const QString notesAddress = QStringLiteral("https://notes.karvel.fr/coffre");
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")};
    const TabSpec devis{QStringLiteral("Devis"), otherAddress};
    const TabSpec excludedPage{coffre, coffreAddress};
    const TabSpec normalPage{coffre, notesAddress};
    const struct {
        const char* name;
        std::vector<TabSpec> before;  // the session when the page comes to the front
        bool leaves;                  // 5 s later the window shows Devis, a page the next write holds
        QByteArray after;             // that write
        bool titleNeverWritten;       // else the normal tab's site came first, with the title
    } cases[] = {
        // First: the database file is the same for every case, and the later ones write the title.
        {"left in its tab", {accueil}, true, sessionWithHistory({{{{{accueil, excludedPage, devis}, 3}}}}), true},
        {"tab closed",
         {accueil},
         true,
         sessionWithHistory({{{{{accueil}, 1}, {{devis}, 1}}, 2, {{{excludedPage}, 1}}}}),
         true},
        {"its window closed",
         {accueil},
         true,
         sessionWithHistory({{{{{accueil}, 1}, {{devis}, 1}}, 2}}, {{{{{excludedPage}, 1}}, 1}}),
         true},
        {"same title as a normal tab, still in front",
         {accueil, normalPage},
         false,
         sessionWithHistory({{{{{accueil}, 1}, {{normalPage}, 1}, {{excludedPage}, 1}}, 3}}),
         false},
        {"same title as a normal tab, left",
         {accueil, normalPage},
         true,
         sessionWithHistory({{{{{accueil}, 1}, {{normalPage}, 1}, {{excludedPage, devis}, 2}}, 3}}),
         false},
    };
    const QString coffreWindow = coffre + QStringLiteral(" — Mozilla Firefox");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession(c.before);
        reader->tabPatience = 45000;
        startWatching(window(Browser::firefox, coffreWindow));
        readsDone();
        if (c.leaves) {
            at(5);
            platform.front.setTitle(devis.title + QStringLiteral(" — Mozilla Firefox"));
            tickAt(5);
            readsDone();
            ASSERT_EQ(rows().size(), 2u);
        }
        writeJson(c.after);
        ASSERT_TRUE(waitFor([&] {
            return c.leaves ? tracker->current() && tracker->current()->domain
                            : tracker->current() && tracker->current()->kind == Kind::privateTime;
        }));
        // The wait for the session ends; the last write holds the page.
        clock.advance(60);
        readsDone();

        const std::vector<Activity> stored = rows();
        ASSERT_EQ(stored.size(), c.leaves ? 2u : 1u);
        EXPECT_EQ(stored[0].kind, Kind::privateTime);
        EXPECT_FALSE(stored[0].title);
        EXPECT_FALSE(stored[0].domain);
        if (c.leaves) {
            EXPECT_EQ(stored[1].title, devis.title + QStringLiteral(" — Mozilla Firefox"));
            EXPECT_EQ(stored[1].domain, QStringLiteral("docs.karvel.fr"));
        }
        if (!c.titleNeverWritten)
            continue;
        expectNowhere(coffreWindow);
        expectNotInFiles(coffre);
    }
}

// A page no session write ever gives with the title its window showed: a
// title that changes between two writes (a webmail's unread counter), a page
// left by Back and dropped from its tab by the address typed next, a page
// left within seconds. Firefox's history holds each visit with the page's
// latest title; the tab in front holds the page between two writes. A page of
// an excluded site stays private, its title in neither the database nor its
// journal; another page gets its own site. Read by the real reader from the
// test's own session file and history, on the fake clock.
TEST_F(FirefoxSessionWrites, PageNoWriteGivesWithItsTitleStaysPrivateOrGetsItsSite) {
    BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
    const QString boite = QStringLiteral("https://courrier.banque-arvel.fr/boite");
    const QString coffre = QStringLiteral("https://espace.banque-arvel.fr/coffre/datte");
    const QString notes = QStringLiteral("https://notes.karvel.fr/chantier");
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")};
    const TabSpec devis{QStringLiteral("Devis"), otherAddress};
    const auto counter = [&](const char* name, int n) {
        return TabSpec{QStringLiteral("%1 (%2)").arg(QLatin1String(name)).arg(n), boite};
    };
    const auto counterTab = [&](const char* name, int n) {
        return sessionWithHistory({{{{{accueil}, 1}, {{counter(name, n)}, 1}}, 2}});
    };
    const struct {
        const char* name;
        std::vector<TabSpec> before;  // the session when the first window shows
        std::vector<Visit> history;
        std::vector<Step> steps;
        std::vector<Expected> rows;
    } cases[] = {
        // The history has each new title within a second.
        {"counting title, left for another tab",
         {accueil, counter("Aulne", 1)},
         {counter("Aulne", 2)},
         {{0, counter("Aulne", 2), {}},
          {10, counter("Aulne", 3), {counter("Aulne", 3)}},
          {15, std::nullopt, {}, counterTab("Aulne", 3)},
          {20, counter("Aulne", 4), {counter("Aulne", 4)}},
          {30, accueil, {counter("Aulne", 5)}},
          {35, std::nullopt, {}, sessionWithHistory({{{{{accueil}, 1}, {{counter("Aulne", 5)}, 1}}, 1}})}},
         {{shown(counter("Aulne", 2)), std::nullopt, false},
          {shown(counter("Aulne", 3)), std::nullopt, false},
          {shown(counter("Aulne", 4)), std::nullopt, false},
          {shown(accueil), QStringLiteral("karvel.fr"), true}}},
        // The history read before it had the new title: the tab in front held
        // the page from the write before the title to the one after it.
        {"counting title, the history a title behind",
         {accueil, counter("Bouleau", 1)},
         {counter("Bouleau", 1)},
         {{0, counter("Bouleau", 2), {}},
          {10, counter("Bouleau", 3), {}},
          {15, std::nullopt, {}, counterTab("Bouleau", 3)},
          {20, counter("Bouleau", 4), {}},
          {30, std::nullopt, {}, counterTab("Bouleau", 5)}},
         {{shown(counter("Bouleau", 2)), std::nullopt, false},
          {shown(counter("Bouleau", 3)), std::nullopt, false},
          {shown(counter("Bouleau", 4)), std::nullopt, false}}},
        // The title the write before held but for its number, the tab left
        // before the next write and the history a title behind.
        {"counting title, left before the next write",
         {accueil, counter("Cerisier", 1)},
         {counter("Cerisier", 1)},
         {{0, counter("Cerisier", 2), {}},
          {5, accueil, {}},
          {15, std::nullopt, {}, sessionWithHistory({{{{{accueil}, 1}, {{counter("Cerisier", 3)}, 1}}, 1}})}},
         {{shown(counter("Cerisier", 2)), std::nullopt, false}, {shown(accueil), QStringLiteral("karvel.fr"), true}}},
        // The page's tab not written yet, and its title already another when
        // the history may hold the visit: the read before tells.
        {"counting title, its tab not written yet, the history a title ahead a second later",
         {accueil},
         {{counter("Dattier", 2), -12}},
         {{0, counter("Dattier", 2), {}}, {1, std::nullopt, {counter("Dattier", 3)}}},
         {{shown(counter("Dattier", 2)), std::nullopt, false}}},
        {"Back, then another address",
         {accueil},
         {accueil},
         {{0, TabSpec{QStringLiteral("Coffre Datte"), coffre}, {TabSpec{QStringLiteral("Coffre Datte"), coffre}}},
          {5, accueil, {}},
          {7, devis, {devis}},
          {15, std::nullopt, {}, sessionWithHistory({{{{{accueil, devis}, 2}}, 1}})}},
         {{QStringLiteral("Coffre Datte — Mozilla Firefox"), std::nullopt, false},
          {shown(accueil), QStringLiteral("karvel.fr"), true},
          {shown(devis), QStringLiteral("docs.karvel.fr"), true}}},
        {"brief page, then only in its tab's history",
         {accueil},
         {accueil},
         {{0, TabSpec{QStringLiteral("Notes du chantier"), notes},
           {TabSpec{QStringLiteral("Notes du chantier"), notes}}},
          {10, devis, {devis}},
          {15,
           std::nullopt,
           {},
           sessionWithHistory({{{{{accueil, {QStringLiteral("Notes du chantier"), notes}, devis}, 3}}, 1}})}},
         {{QStringLiteral("Notes du chantier — Mozilla Firefox"), QStringLiteral("notes.karvel.fr"), true},
          {shown(devis), QStringLiteral("docs.karvel.fr"), true}}},
        {"brief page, then Back and another address",
         {accueil},
         {accueil},
         {{0, TabSpec{QStringLiteral("Notes du chantier"), notes},
           {TabSpec{QStringLiteral("Notes du chantier"), notes}}},
          {5, accueil, {}},
          {7, devis, {devis}},
          {15, std::nullopt, {}, sessionWithHistory({{{{{accueil, devis}, 2}}, 1}})}},
         {{QStringLiteral("Notes du chantier — Mozilla Firefox"), QStringLiteral("notes.karvel.fr"), true},
          {shown(accueil), QStringLiteral("karvel.fr"), true},
          {shown(devis), QStringLiteral("docs.karvel.fr"), true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Firefox shows the last tab of the session first.
        std::vector<TabHistory> tabs;
        for (const TabSpec& t : c.before)
            tabs.push_back({{t}, 1});
        play(sessionWithHistory({{tabs, int(c.before.size())}}), c.history, c.steps, c.rows);
    }
}

// Pages of two sites show one title ("Espace membre", "Mon compte"): a tab of
// one of them showing it tells nothing of the page the window shows. The
// visit Firefox records in its history as the page shows, or the tab in front
// at its next write, gives the row its site; until then the row has no site,
// and it is private, its title never written, when the page may be an excluded
// site's. Read by the real reader from the test's own session file and
// history, on the fake clock.
TEST_F(FirefoxSessionWrites, TitleOfTwoSitesTakesTheSiteOfItsVisitOrOfTheTabInFront) {
    BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
    const TabSpec alpha{QStringLiteral("Espace membre"), QStringLiteral("https://alpha.example/membre")};
    const TabSpec gamma{QStringLiteral("Espace membre"), QStringLiteral("https://gamma.example/espace")};
    const TabSpec beta{QStringLiteral("Espace membre"), QStringLiteral("https://beta.example/compte")};
    const TabSpec compte{QStringLiteral("Mon compte"), QStringLiteral("https://alpha.example/compte")};
    const TabSpec banque{QStringLiteral("Mon compte"), excludedAddress};
    const TabSpec accueil{QStringLiteral("Accueil"), QStringLiteral("https://www.karvel.fr/")};
    const TabSpec devis{QStringLiteral("Devis"), otherAddress};
    const auto tabs = [](const std::vector<TabSpec>& pages, int selected) { return sessionJson({{pages, selected}}); };
    const double longAgo = -3600;
    const struct {
        const char* name;
        QByteArray before;
        std::vector<Visit> history;
        std::vector<Step> steps;
        std::vector<Expected> rows;
        QString neverSite;  // the other tab's site, never written nor shown
    } cases[] = {
        {"a new tab of another site, its visit recorded a second later",
         tabs({alpha}, 1),
         {{alpha, longAgo}},
         {{0, alpha, {}}, {1, std::nullopt, {{gamma, -1}}}},
         {{shown(alpha), QStringLiteral("gamma.example"), true}},
         QStringLiteral("alpha.example")},
        {"left by Back, another site's page of that title in the tab's history",
         sessionWithHistory({{{{{alpha, accueil}, 2}}, 1}}),
         {{alpha, longAgo}, {accueil, longAgo}, {beta, -2}},
         {{0, beta, {}},
          {5, accueil, {}},
          {7, devis, {{devis, 7}}},
          {15, std::nullopt, {}, sessionWithHistory({{{{{alpha, accueil, devis}, 3}}, 1}})}},
         {{shown(beta), QStringLiteral("beta.example"), true},
          {shown(accueil), QStringLiteral("karvel.fr"), true},
          {shown(devis), QStringLiteral("docs.karvel.fr"), true}},
         QStringLiteral("alpha.example")},
        {"a tab switch, no visit: the tab in front at the next write",
         tabs({alpha, gamma, devis}, 3),
         {{alpha, longAgo}, {gamma, longAgo}},
         {{0, gamma, {}}, {15, std::nullopt, {}, tabs({alpha, gamma, devis}, 2)}},
         {{shown(gamma), QStringLiteral("gamma.example"), true}},
         QStringLiteral("alpha.example")},
        {"an excluded site's page of a normal tab's title, its visit recorded a second later",
         tabs({compte}, 1),
         {{compte, longAgo}},
         {{0, banque, {}}, {1, std::nullopt, {{banque, -1}}}},
         {{shown(banque), std::nullopt, false}},
         QStringLiteral("alpha.example")},
        // The visit is recorded as the page loads, a moment before its title
        // shows; Firefox's next write is from before the new tab, the other
        // site's tab of that title in front.
        {"an excluded site's page of a normal tab's title in a new tab, a write from before it",
         tabs({devis, compte}, 1),
         {{compte, longAgo}, {devis, longAgo}},
         {{0, devis, {}}, {4, std::nullopt, {{banque, 4}}}, {5, banque, {}}, {8, std::nullopt, {}, tabs({devis, compte}, 2)}},
         {{shown(devis), QStringLiteral("docs.karvel.fr"), true}, {shown(banque), std::nullopt, false}},
         QStringLiteral("alpha.example")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.before, c.history, c.steps, c.rows);
        expectNeverSite(c.neverSite);
    }
}


// The page in front goes to another site while the window's title stays the
// same (an address typed, another tab, Back, one tab between two sites'
// "Mon compte"): the visit Firefox records in its history, or its next
// session write showing the page in front, ends the row there and begins one
// with that page's site, private when the site is excluded, the title of
// its page written with no row but a normal site's. The history is a
// long-used profile's, about 50 MB (100 000 pages, 200 000 visits). Read by
// the real reader, on the fake clock.
TEST_F(FirefoxSessionWrites, PageGoingToAnotherSiteUnderTheSameTitleEndsTheRowThere) {
    BrowserInspector::setEnabled(BrowserInspector::firefoxID, true);
    const TabSpec delta{QStringLiteral("Mon compte"), QStringLiteral("https://delta.example/compte")};
    const TabSpec epsilon{QStringLiteral("Mon compte"), QStringLiteral("https://epsilon.example/moi")};
    const TabSpec banque{QStringLiteral("Mon compte"), excludedAddress};
    const QString title = shown(delta);
    // Made once, copied into each case's profile.
    QTemporaryDir made;
    const QString history = made.filePath(QStringLiteral("places.sqlite"));
    {
        FirefoxHistory firefox(history);
        firefox.fill(100000, 200000, base);
        ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());
    }
    ASSERT_GT(QFileInfo(history).size(), 40ll << 20);
    const auto tabs = [](const std::vector<TabSpec>& pages, int selected) { return sessionJson({{pages, selected}}); };
    struct Step {
        double at;
        std::vector<TabSpec> visits;  // recorded then
        QByteArray write = {};        // then Firefox writes this
    };
    struct Span {
        double from, to;  // its start, within
        std::optional<QString> site;  // none: private
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        std::vector<Span> rows;
    } cases[] = {
        {"an excluded site's address typed",
         {{12, {banque}}},
         {{0, 0, QStringLiteral("delta.example")}, {12, 12, std::nullopt}}},
        // No visit: the write tells that the page moved, not when. Private
        // from the last write that showed the page before in front: from the
        // start when none did after it.
        {"another tab of an excluded site, shown by the next write",
         {{12, {}, tabs({delta, banque}, 2)}},
         {{0, 0, std::nullopt}}},
        {"another tab of an excluded site, shown by the write after one still showing the page",
         {{8, {}, tabs({delta, banque}, 1)}, {12, {}, tabs({delta, banque}, 2)}},
         {{0, 0, QStringLiteral("delta.example")}, {7.5, 8, std::nullopt}}},
        {"another tab of a normal site, shown by the next write",
         {{12, {}, tabs({delta, epsilon}, 2)}},
         {{0, 0, QStringLiteral("delta.example")}, {12, 17, QStringLiteral("epsilon.example")}}},
        {"one tab between two sites every ten seconds",
         {{10, {epsilon}}, {20, {delta}}, {30, {epsilon}}},
         {{0, 0, QStringLiteral("delta.example")},
          {10, 10, QStringLiteral("epsilon.example")},
          {20, 20, QStringLiteral("delta.example")},
          {30, 30, QStringLiteral("epsilon.example")}}},
        {"from an excluded site's page to a normal one and back",
         {{10, {banque}}, {20, {epsilon}}, {30, {banque}}},
         {{0, 0, QStringLiteral("delta.example")},
          {10, 10, std::nullopt},
          {20, 20, QStringLiteral("epsilon.example")},
          {30, 30, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSession({delta});
        reader->tabPatience = 45000;
        const QString places = home->filePath(QStringLiteral(".mozilla/firefox/p/places.sqlite"));
        ASSERT_TRUE(QFile::copy(history, places));
        FirefoxHistory firefox(places);
        // The address typed: its visit tells the row's site at once.
        firefox.visit(delta.url, delta.title, base - 1);
        startWatching(window(Browser::firefox, title));
        readsDone();
        readsDone();
        const double end = 45;
        std::size_t next = 0;
        for (double t = 1; t <= end; ++t) {
            clock.advance(base + t - clock.now());
            if (next < c.steps.size() && c.steps[next].at == t) {
                const Step& step = c.steps[next++];
                for (const TabSpec& page : step.visits)
                    firefox.visit(page.url, page.title, base + t);
                if (!step.write.isEmpty())
                    writeJson(step.write);
            }
            readsDone();
            if (int(t) % 5 == 0)
                tickAt(t);
            readsDone();
        }
        ASSERT_TRUE(firefox.ok()) << qPrintable(firefox.error());

        const std::vector<Activity> stored = rows();
        EXPECT_EQ(stored.size(), c.rows.size());
        for (std::size_t i = 0; i < std::min(stored.size(), c.rows.size()); ++i) {
            SCOPED_TRACE(i);
            const Span& row = c.rows[i];
            EXPECT_GE(stored[i].start, base + row.from);
            EXPECT_LE(stored[i].start, base + row.to);
            EXPECT_DOUBLE_EQ(stored[i].end, i + 1 < stored.size() ? stored[i + 1].start : base + end);
            EXPECT_EQ(stored[i].kind, row.site ? Kind::app : Kind::privateTime);
            EXPECT_EQ(stored[i].title, row.site ? std::optional(title) : std::nullopt);
            EXPECT_EQ(stored[i].domain, row.site);
        }
        // The title went only with a normal site's row.
        EXPECT_EQ(temp.db().query(QStringLiteral("SELECT count(*) FROM written WHERE title IS NOT NULL AND "
                                                 "(kind != 'app' OR ifnull(domain, '') NOT IN (?, ?))"),
                                  {QStringLiteral("delta.example"), QStringLiteral("epsilon.example")},
                                  [](const Row& r) { return r.int64(0); }),
                  std::vector<std::int64_t>{0});
        expectNeverSite(QStringLiteral("espace.banque-arvel.fr"));
    }
}

}  // namespace
