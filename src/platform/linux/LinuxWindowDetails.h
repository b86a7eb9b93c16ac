#pragma once
#include "platform/Clock.h"
#include "platform/ProcessInfo.h"
#include "platform/WindowDetails.h"
#include "platform/linux/DocumentMatch.h"
#include "platform/linux/FirefoxPlaces.h"
#include "platform/linux/FirefoxSession.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <cstdint>
#include <memory>
#include <vector>

// The front window's document and Firefox tab on a Linux desktop. Every file
// is read on one worker thread, never on the main thread; what was read is
// kept until the file changes. A Firefox window the session does not show yet
// (a tab chosen since Firefox last wrote it) waits for the next write, which
// the folder's watcher reports, up to `tabPatience` on the program's clock;
// one answered keeps watching until then for a page to keep private. Firefox's
// history (a copy of it, read on the worker) tells the page of that title
// visited as the window showed it; while no tab gives the title, any page of
// it there, and the tab in front tells when it stayed on a page to keep
// private from the write before to a later one, or shows one at a later write
// whose title is the window's but for its numbers. Tabs of several sites giving
// one title tell nothing of the window: the visit, or the tab in front at a
// later write, decides. The window the recorder keeps in front is followed
// after its answer: a visit of its title on another site (the history's
// journal is watched) or a session write showing such a page in front tells
// that its page changed under the same title.
class LinuxWindowDetails final : public QObject, public WindowDetails {
    Q_OBJECT
public:
    struct Places {
        QString home;
        QString dataHome;    // $XDG_DATA_HOME
        QString configHome;  // $XDG_CONFIG_HOME
        QString procRoot = QStringLiteral("/proc");
        static Places fromEnvironment();
    };

    explicit LinuxWindowDetails(Places places = Places::fromEnvironment(), QObject* parent = nullptr);
    ~LinuxWindowDetails() override;

    void document(qint64 pid, const QString& title, Answer answer) override;
    void firefoxTab(qint64 pid, const QString& title, Excluded excluded, TabAnswer answer) override;
    void followFirefoxPage(qint64 pid, const QString& title, PageAnswer answer) override;
    void unfollowFirefoxPage() override;
    FirefoxSessions firefoxSessions() override;

    // Limits: a session's JSON, a recent-documents list, open files looked at.
    static constexpr qint64 sessionLimit = 64ll << 20;
    static constexpr qint64 listLimit = 16ll << 20;
    static constexpr int openFilesLimit = 8192;
    int tabPatience = 45000;  // milliseconds
    // Firefox records a visit, and a page's new title, in its history within
    // a second or so: answers not decided by a visit wait that long.
    static constexpr double historyDelay = 2;  // seconds
    // A visit this long before the window was asked about may be the page it
    // shows: the recorder sees a new title at its next look, seconds after.
    static constexpr double visitMargin = 10;  // seconds

    // The files a process holds open (links of /proc/<pid>/fd), at most `openFilesLimit`.
    static QStringList openFiles(const QString& procRoot, qint64 pid);
    // Blocks until the worker is idle (tests).
    void waitForReads();

private:
    struct Cached;
    struct Waiting {
        std::uint64_t id;
        qint64 pid;
        QString title;
        Excluded excluded;
        TabAnswer answer;
        double since;           // the clock's time when asked
        bool answered = false;  // by the tabs that show the title
        QStringList given = {};  // the last answer
        // The first read: the tab in front in the write made before the window
        // showed that title, and that write.
        bool read = false;
        std::optional<FirefoxSession::FrontTab> before = {};
        qint64 beforeWrite = 0;
        // Pages of that title on no excluded site that no tab shows (pages
        // left, the history): the answer when the wait ends.
        QStringList elsewhere = {};
        // Pages of that title on an excluded site, seen by any read.
        QStringList keptPrivate = {};
    };
    // What one read tells of a waiting window.
    struct Found {
        QStringList shown;    // tabs giving its title
        QStringList left;     // pages left giving it
        QStringList history;  // pages of the history giving it (read while unanswered)
        std::optional<FirefoxSession::FrontTab> front;
        qint64 write = 0;     // the session writes read
        double readAt = 0;    // the clock's time when the read began
        bool historyRead = false;
        // The page of its title visited last, since shortly before it was asked.
        std::optional<QString> visited = {};
    };
    // The window whose page in front is followed, and what was read of it.
    struct Followed {
        std::uint64_t id;
        qint64 pid;
        QString title;
        PageAnswer answer;
        QStringList shows = {};  // the page in front: the answers for the window, then each change
        bool started = false;    // what follows was read once the window had an answer
        double lastVisit = 0;    // the latest visit of a page of its title
        qint64 write = 0;        // the session writes read
        std::optional<FirefoxSession::FrontTab> front = {};  // the tab in front at the last of them
        // The page the window shows that the session did not hold yet (a visit
        // told of it), until a write holds it, and when that was read.
        QString visited = {};
        double visitedRead = 0;
        // The latest moment the files tell the page shown was in front: its
        // visit, or a write showing it in front.
        double sure = 0;
    };
    // What one read tells of the followed window.
    struct FollowFound {
        std::optional<FirefoxSession::FrontTab> front;
        qint64 write = 0;
        std::optional<FirefoxPlaces::Page> visited;  // the latest visit of a page giving its title
        double readAt = 0;
        double writtenAt = 0;    // when Firefox wrote it, on the program's clock
        QStringList held = {};   // the pages that write shows: the open tabs' and those left last
    };
    // What one read settles: the addresses to answer, if any, and whether
    // there is nothing left to wait for.
    struct Settled {
        std::optional<QStringList> answer;
        bool done = false;
    };
    std::optional<QString> readDocument(qint64 pid, const QString& title);
    // The document whose swap file the program in front of the terminal
    // holds, for a title that names no file (vim without 'title' leaves the
    // shell's "user@host: ~/folder" in it).
    std::optional<QString> swappedInFront(ProcessInfo& processes, const std::vector<ProcessInfo::Terminal>& terminals,
                                          qint64 pid, const QString& title);
    // The session windows of the profiles `pid` may own; the folders to watch.
    // `age`: seconds since the newest of those files was written.
    std::vector<FirefoxSession::Window> readSessions(qint64 pid, QStringList* watched, QStringList* profiles,
                                                     qint64* write, double* age);
    std::vector<DocumentMatch::Recent> readRecent();
    void lookUpTabs();
    // Watches these folders, or files, among those there.
    void watch(const QStringList& paths, bool files = false);
    void giveUpOldTabs();
    // Looks every few seconds while a window waits or is followed.
    void keepLooking();
    Settled settle(Waiting& waiting, const Found& found);
    void followPage(const FollowFound& found);
    bool followedWindow(const Waiting& w) const;
    // Watches the history journals of the followed window's profiles, and those alone.
    void watchJournals(const QStringList& journals);

    Places places_;
    QThreadPool pool_;
    QMutex mutex_;  // guards cache_, read on the worker only but cleared at destruction
    std::unique_ptr<Cached> cache_;
    FirefoxPlaces::Copies histories_;  // the worker's only
    std::vector<Waiting> waiting_;
    std::optional<Followed> followed_;
    std::uint64_t lastFollowed_ = 0;
    std::uint64_t lastWaiting_ = 0;
    bool lookingUp_ = false;
    bool lookAgain_ = false;
    QFileSystemWatcher* watcher_;
    std::unique_ptr<Timer> patience_;
    std::unique_ptr<Timer> historyWait_;  // a read once the history may hold the visit
};
