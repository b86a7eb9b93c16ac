#include "platform/linux/LinuxWindowDetails.h"

#include "platform/Log.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "platform/linux/FileVersion.h"
#include "platform/linux/RecentDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QUrl>
#include <algorithm>
#include <map>
#include <unistd.h>

namespace {

QByteArray readBounded(const QString& path, qint64 limit, bool* tooLarge) {
    QFile f(path);
    *tooLarge = false;
    if (!f.open(QIODevice::ReadOnly))
        return {};
    if (f.size() > limit) {
        *tooLarge = true;
        return {};
    }
    return f.read(limit);
}

QString environmentFolder(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(QLatin1Char('/')) ? value : fallback;
}

bool pageGives(const QString& url, const QString& pageTitle, const QString& windowTitle) {
    FirefoxSession::Window page;
    page.tabs.push_back({pageTitle, url});
    return !FirefoxSession::match({page}, windowTitle).isEmpty();
}

}

struct LinuxWindowDetails::Cached {
    template <class T>
    struct Entry {
        FileVersion version;
        T value{};
    };
    Entry<std::vector<DocumentMatch::Recent>> xbel;
    Entry<std::vector<DocumentMatch::Recent>> office;
    std::map<QString, Entry<std::vector<FirefoxSession::Window>>> sessions;
};

LinuxWindowDetails::Places LinuxWindowDetails::Places::fromEnvironment() {
    Places p;
    p.home = QDir::homePath();
    p.dataHome = environmentFolder("XDG_DATA_HOME", p.home + QStringLiteral("/.local/share"));
    p.configHome = environmentFolder("XDG_CONFIG_HOME", p.home + QStringLiteral("/.config"));
    return p;
}

LinuxWindowDetails::LinuxWindowDetails(Places places, QObject* parent)
    : QObject(parent), places_(std::move(places)), cache_(std::make_unique<Cached>()),
      watcher_(new QFileSystemWatcher(this)), patience_(Clock::shared().makeTimer()),
      historyWait_(Clock::shared().makeTimer()) {
    // One reader at a time: answers come back in the order asked.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(30000);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { lookUpTabs(); });
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, [this] { lookUpTabs(); });
    // Copies of the history a crash left behind.
    pool_.start([] { FirefoxPlaces::Copies::removeLeftOvers(QDir::tempPath()); });
}

LinuxWindowDetails::~LinuxWindowDetails() {
    pool_.clear();
    pool_.waitForDone();
}

void LinuxWindowDetails::waitForReads() { pool_.waitForDone(); }

QStringList LinuxWindowDetails::openFiles(const QString& procRoot, qint64 pid) {
    QStringList out;
    if (pid <= 0)
        return out;
    const QString folder = procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/fd");
    const QStringList fds = QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (qsizetype i = 0; i < fds.size() && i < openFilesLimit; ++i) {
        const QByteArray link = QFile::encodeName(folder + QLatin1Char('/') + fds[i]);
        char buffer[4096];
        const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
        if (n <= 1 || n >= ssize_t(sizeof buffer) || buffer[0] != '/')
            continue;  // sockets, pipes, anonymous files
        QString path = QFile::decodeName(QByteArray(buffer, n));
        if (path.endsWith(QLatin1String(" (deleted)")))
            continue;
        if (!out.contains(path))
            out.append(path);
    }
    return out;
}

std::vector<DocumentMatch::Recent> LinuxWindowDetails::readRecent() {
    QMutexLocker lock(&mutex_);
    const auto refresh = [&](auto& entry, const QString& path, auto parse) {
        const FileVersion now = FileVersion::of(path);
        if (now == entry.version)
            return;
        entry.version = now;
        entry.value.clear();
        if (now.size < 0)
            return;
        bool tooLarge = false;
        const QByteArray bytes = readBounded(path, listLimit, &tooLarge);
        if (tooLarge) {
            qCInfo(logCapture, "Liste de documents récents ignorée (trop grande) : %s", qUtf8Printable(path));
            return;
        }
        entry.value = parse(bytes, double(now.modified) / 1e9);  // nanoseconds
    };
    refresh(cache_->xbel, RecentDocuments::xbelPath(places_.dataHome),
            [](const QByteArray& b, double) { return RecentDocuments::parseXbel(b); });
    refresh(cache_->office, RecentDocuments::officeHistoryPath(places_.configHome),
            [](const QByteArray& b, double at) { return RecentDocuments::parseOfficeHistory(b, at); });
    std::vector<DocumentMatch::Recent> all = cache_->xbel.value;
    all.insert(all.end(), cache_->office.value.begin(), cache_->office.value.end());
    return all;
}

std::optional<QString> LinuxWindowDetails::readDocument(qint64 pid, const QString& title) {
    if (title.trimmed().isEmpty())
        return std::nullopt;
    const QString exe = QFile::symLinkTarget(places_.procRoot + QLatin1Char('/') + QString::number(pid) + QStringLiteral("/exe"));
    const QString programFolder = exe.isEmpty() ? QString() : QFileInfo(exe).path();
    QStringList files;
    const auto addOpenFiles = [&](qint64 process) {
        for (const QString& f : openFiles(places_.procRoot, process)) {
            // A lock or swap file counts only for a document that is there.
            const std::optional<QString> locked = DocumentMatch::lockedDocument(f);
            if (!files.contains(f) && QFileInfo(locked.value_or(f)).isFile())
                files.append(f);
        }
    };
    addOpenFiles(pid);
    // A terminal shows the title of the program in its foreground (vim holds
    // its swap file open beside the document).
    LinuxProcessInfo processes(places_.procRoot);
    const std::vector<ProcessInfo::Terminal> terminals = processes.terminals(pid);
    for (const ProcessInfo::Terminal& t : terminals)
        for (const qint64 program : t.foreground)
            if (program != pid)
                addOpenFiles(program);
    if (const auto open = DocumentMatch::fromOpenFiles(files, title, places_.home, programFolder))
        return open;
    if (const auto edited = DocumentMatch::fromVimTitle(title, places_.home);
        edited && DocumentMatch::mayBeDocument(*edited, places_.home) && QFileInfo(QFileInfo(*edited).path()).isDir())
        return edited;
    if (const auto swapped = swappedInFront(processes, terminals, pid, title))
        return swapped;
    return DocumentMatch::fromRecent(readRecent(), title, places_.home,
                                     [](const QString& p) { return QFileInfo(p).isFile(); });
}

std::optional<QString> LinuxWindowDetails::swappedInFront(ProcessInfo& processes,
                                                          const std::vector<ProcessInfo::Terminal>& terminals,
                                                          qint64 pid, const QString& title) {
    // The terminal in front: the emulator's only one, else the one whose
    // shell's folder the title names (the shell put it there before the
    // editor started).
    const ProcessInfo::Terminal* front = terminals.size() == 1 ? &terminals.front() : nullptr;
    if (terminals.size() > 1)
        for (const ProcessInfo::Terminal& t : terminals) {
            const bool named = std::any_of(t.shells.begin(), t.shells.end(), [&](qint64 shell) {
                const std::optional<QString> folder = processes.currentDirectory(shell);
                return folder && DocumentMatch::namesWholeFolder(title, *folder, places_.home);
            });
            if (!named)
                continue;
            if (front)
                return std::nullopt;  // two terminals in that folder: no way to tell which is in front
            front = &t;
        }
    if (!front)
        return std::nullopt;
    // vim holds a swap file for every buffer it has loaded: only one tells.
    QStringList documents;
    for (const qint64 program : front->foreground) {
        if (program == pid)
            continue;
        for (const QString& f : openFiles(places_.procRoot, program)) {
            const std::optional<QString> document = DocumentMatch::swappedDocument(f);
            if (document && !documents.contains(*document) && DocumentMatch::mayBeDocument(*document, places_.home)
                && QFileInfo(*document).isFile())
                documents.append(*document);
        }
    }
    if (documents.size() != 1)
        return std::nullopt;
    return documents.front();
}

void LinuxWindowDetails::document(qint64 pid, const QString& title, Answer answer) {
    pool_.start([this, pid, title, answer = std::move(answer)]() mutable {
        std::optional<QString> path = readDocument(pid, title);
        // Queued to this object: the destructor waits for the worker, and an
        // event for a deleted object is never delivered.
        QMetaObject::invokeMethod(
            this, [answer = std::move(answer), path = std::move(path)] { answer(path); }, Qt::QueuedConnection);
    });
}

std::vector<FirefoxSession::Window> LinuxWindowDetails::readSessions(qint64 pid, QStringList* watched,
                                                                     QStringList* profiles, qint64* write,
                                                                     double* age) {
    QStringList folders = FirefoxSession::profiles(places_.home, places_.configHome).folders;
    // The profile that process holds, when its lock says so; else every profile
    // (a sandbox shows Firefox under another process id).
    QStringList own;
    for (const QString& f : folders)
        if (FirefoxSession::lockOwner(f) == pid)
            own.append(f);
    if (!own.isEmpty())
        folders = own;
    *profiles = folders;
    std::vector<FirefoxSession::Window> out;
    qint64 newest = 0;
    QMutexLocker lock(&mutex_);
    for (const QString& folder : folders) {
        const QString file = FirefoxSession::sessionFile(folder);
        watched->append(QFileInfo(file).path());
        auto& entry = cache_->sessions[file];
        const FileVersion now = FileVersion::of(file);
        *write = qint64(qHashMulti(std::size_t(*write), now.size, now.modified, now.inode));
        if (now.size >= 0)
            newest = std::max(newest, now.modified);
        if (!(now == entry.version)) {
            entry.version = now;
            entry.value.clear();
            bool tooLarge = false;
            const QByteArray bytes = now.size < 0 ? QByteArray() : readBounded(file, sessionLimit, &tooLarge);
            FirefoxSession::Failure failure = FirefoxSession::Failure::none;
            std::optional<std::vector<FirefoxSession::Window>> read;
            if (!tooLarge && !bytes.isEmpty())
                if (const auto json = FirefoxSession::decode(bytes, sessionLimit, &failure))
                    read = FirefoxSession::windows(*json);
            if (read)
                entry.value = std::move(*read);
            else if (now.size >= 0)
                qCInfo(logBrowser, "Session de Firefox ignorée (%s) : %s",
                       tooLarge || failure == FirefoxSession::Failure::tooLarge ? "trop grande" : "illisible",
                       qUtf8Printable(file));
        }
        out.insert(out.end(), entry.value.begin(), entry.value.end());
    }
    // On the wall clock: the program's may be another (tests).
    *age = newest > 0 ? std::max(0.0, double(QDateTime::currentMSecsSinceEpoch()) / 1e3 - double(newest) / 1e9) : 0;
    return out;
}

WindowDetails::FirefoxSessions LinuxWindowDetails::firefoxSessions() {
    const FirefoxSession::Profiles found = FirefoxSession::profiles(places_.home, places_.configHome);
    FirefoxSessions out;
    out.profilesFound = !found.places.isEmpty();
    out.places = out.profilesFound ? found.places : FirefoxSession::places(places_.home, places_.configHome);
    out.sessionFound = std::any_of(found.folders.begin(), found.folders.end(), [](const QString& folder) {
        return QFileInfo(FirefoxSession::sessionFile(folder)).isFile();
    });
    return out;
}

void LinuxWindowDetails::firefoxTab(qint64 pid, const QString& title, Excluded excluded, TabAnswer answer) {
    waiting_.push_back({++lastWaiting_, pid, title, std::move(excluded), std::move(answer), Clock::shared().now()});
    // Only the latest windows wait, those answered going first: the recorder
    // drops answers for rows that are no longer open anyway. Enough for a
    // title that changes every second during the whole wait.
    while (waiting_.size() > 64) {
        auto drop = std::find_if(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.answered; });
        if (drop == waiting_.end())
            drop = waiting_.begin();
        if (!drop->answered)
            answerLater(std::move(drop->answer), drop->elsewhere);
        waiting_.erase(drop);
    }
    keepLooking();
    historyWait_->start(historyDelay, 0.1, false, [this] { lookUpTabs(); });
    lookUpTabs();
}

void LinuxWindowDetails::keepLooking() {
    if (!patience_->isActive())
        patience_->start(5, 1, true, [this] {
            giveUpOldTabs();
            // Also covers a write the watcher did not report.
            lookUpTabs();
        });
}

void LinuxWindowDetails::followFirefoxPage(qint64 pid, const QString& title, PageAnswer answer) {
    followed_ = Followed{++lastFollowed_, pid, title, std::move(answer)};
    keepLooking();
}

void LinuxWindowDetails::unfollowFirefoxPage() {
    if (!followed_)
        return;
    followed_.reset();
    watchJournals({});
    giveUpOldTabs();
}

bool LinuxWindowDetails::followedWindow(const Waiting& w) const {
    return followed_ && w.pid == followed_->pid && w.title == followed_->title;
}

void LinuxWindowDetails::giveUpOldTabs() {
    const double now = Clock::shared().now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if ((now - it->since) * 1000 < tabPatience) {
            ++it;
            continue;
        }
        if (!it->answered) {
            if (followedWindow(*it) && !it->elsewhere.isEmpty())
                followed_->shows = it->elsewhere;
            answerLater(std::move(it->answer), it->elsewhere);
        }
        it = waiting_.erase(it);
    }
    if (waiting_.empty() && !followed_ && patience_->isActive()) {
        patience_->stop();
        // The history's copy serves every title while Firefox runs, brought up
        // to date from its journal alone.
        pool_.start([this] { histories_.dropUnheld(); });
    }
}

void LinuxWindowDetails::lookUpTabs() {
    if (waiting_.empty() && !followed_)
        return;
    if (lookingUp_) {
        lookAgain_ = true;
        return;
    }
    lookingUp_ = true;
    lookAgain_ = false;
    struct Asked {
        std::uint64_t id;
        qint64 pid;
        QString title;
        bool answered;
        double since;
    };
    std::vector<Asked> asked;
    for (const Waiting& w : waiting_)
        asked.push_back({w.id, w.pid, w.title, w.answered, w.since});
    std::optional<Asked> follow;
    if (followed_)
        follow = Asked{followed_->id, followed_->pid, followed_->title, true, 0};
    const double readAt = Clock::shared().now();
    pool_.start([this, asked, follow, readAt] {
        std::vector<Found> found;
        QStringList folders;
        struct Read {
            std::vector<FirefoxSession::Window> windows;
            QStringList profiles;
            qint64 write = 0;
            double age = 0;
        };
        std::map<qint64, Read> byProcess;
        const auto readOf = [&](qint64 pid) -> const Read& {
            auto it = byProcess.find(pid);
            if (it == byProcess.end()) {
                Read read;
                read.windows = readSessions(pid, &folders, &read.profiles, &read.write, &read.age);
                it = byProcess.emplace(pid, std::move(read)).first;
            }
            return it->second;
        };
        // The windows not answered yet, and their profiles: the history is
        // read for them, once for them all.
        std::vector<std::pair<std::size_t, const QStringList*>> unknown;
        for (const Asked& a : asked) {
            const Read& read = readOf(a.pid);
            Found f{FirefoxSession::match(read.windows, a.title), FirefoxSession::matchLeft(read.windows, a.title), {},
                    FirefoxSession::frontTab(read.windows), read.write, readAt};
            if (!a.answered)
                unknown.emplace_back(found.size(), &read.profiles);
            found.push_back(std::move(f));
        }
        std::map<QString, QStringList> titlesOf;  // each profile's titles to look for
        for (const auto& [i, profiles] : unknown)
            for (const QString& profile : *profiles)
                for (const QString& title : FirefoxSession::pageTitles(asked[i].title))
                    if (!titlesOf[profile].contains(title))
                        titlesOf[profile].append(title);
        // The followed window: the tab in front, and its title's pages in the
        // history, whose journals are watched.
        FollowFound followFound;
        QStringList journals;
        if (follow) {
            const Read& read = readOf(follow->pid);
            // The read began before the files were looked at: the write is dated no later than it was.
            followFound = {FirefoxSession::frontTab(read.windows), read.write, {}, readAt, readAt - read.age};
            for (const FirefoxSession::Window& w : read.windows) {
                for (const FirefoxSession::Tab& t : w.tabs)
                    followFound.held.append(t.url);
                for (const FirefoxSession::Tab& t : w.leftLast)
                    followFound.held.append(t.url);
            }
            for (const QString& profile : read.profiles) {
                journals.append(FirefoxPlaces::file(profile) + QStringLiteral("-wal"));
                for (const QString& title : FirefoxSession::pageTitles(follow->title))
                    if (!titlesOf[profile].contains(title))
                        titlesOf[profile].append(title);
            }
        }
        struct History {
            FirefoxSession::Window pages;
            QHash<QString, double> visited;
        };
        std::map<QString, History> historyOf;
        for (const auto& [profile, titles] : titlesOf)
            if (const auto pages = histories_.titled(profile, titles)) {
                History& h = historyOf[profile];
                for (const FirefoxPlaces::Page& p : *pages) {
                    h.pages.tabs.push_back(p.page);
                    h.visited.insert(p.page.url, p.visited);
                }
            }
        for (const auto& [i, profiles] : unknown) {
            Found& f = found[i];
            double last = asked[i].since - visitMargin;
            for (const QString& profile : *profiles) {
                const auto h = historyOf.find(profile);
                if (h == historyOf.end())
                    continue;
                f.historyRead = true;
                for (const QString& url : FirefoxSession::match({h->second.pages}, asked[i].title)) {
                    if (!f.history.contains(url))
                        f.history.append(url);
                    if (const double at = h->second.visited.value(url); at >= last) {
                        last = at;
                        f.visited = url;
                    }
                }
            }
        }
        if (follow)
            for (const QString& profile : readOf(follow->pid).profiles) {
                const auto h = historyOf.find(profile);
                if (h == historyOf.end())
                    continue;
                for (const QString& url : FirefoxSession::match({h->second.pages}, follow->title))
                    if (const double at = h->second.visited.value(url);
                        !followFound.visited || at > followFound.visited->visited)
                        followFound.visited = FirefoxPlaces::Page{{QString(), url}, at};
            }
        QMetaObject::invokeMethod(
            this,
            [this, asked, found, folders, follow, followFound, journals] {
                lookingUp_ = false;
                watch(folders);
                for (std::size_t i = 0; i < asked.size(); ++i) {
                    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                                 [&](const Waiting& w) { return w.id == asked[i].id; });
                    if (it == waiting_.end())
                        continue;
                    const Settled settled = settle(*it, found[i]);
                    const TabAnswer answer = it->answer;
                    if (settled.answer) {
                        it->answered = true;
                        it->given = *settled.answer;
                        if (followedWindow(*it))
                            followed_->shows = it->given;
                    }
                    if (settled.done)
                        waiting_.erase(it);
                    if (settled.answer)
                        answer(*settled.answer);
                }
                if (followed_ && follow && followed_->id == follow->id) {
                    watchJournals(journals);
                    followPage(followFound);
                }
                giveUpOldTabs();
                if (lookAgain_)
                    lookUpTabs();
            },
            Qt::QueuedConnection);
    });
}

LinuxWindowDetails::Settled LinuxWindowDetails::settle(Waiting& w, const Found& found) {
    const auto excluded = [&](const QString& address) { return w.excluded && w.excluded(address); };
    if (!w.read) {
        w.read = true;
        w.before = found.front;
        w.beforeWrite = found.write;
    }
    // Pages of several sites may give one title: the page visited as the
    // window showed it decides, else the tab in front at a later write.
    std::optional<QString> decided = found.visited;
    if (!decided && found.write != w.beforeWrite && found.front) {
        FirefoxSession::Window front;
        front.tabs.push_back({found.front->title, found.front->url});
        if (!FirefoxSession::match({front}, w.title).isEmpty())
            decided = found.front->url;
    }
    if (decided) {
        const QStringList addresses{*decided};
        if (w.answered && w.given == addresses)
            return {std::nullopt, true};
        return {addresses, true};
    }
    // A page to keep private that gives the title settles it, whatever else
    // gives it, even when a later read no longer shows it (a title that
    // changes every few seconds); the history counts while no tab gives it.
    const QStringList history = found.shown.isEmpty() ? found.history : QStringList();
    for (const QString& a : found.shown + found.left + history)
        if (excluded(a) && !w.keptPrivate.contains(a))
            w.keptPrivate.append(a);
    if (!w.answered && found.shown.isEmpty()) {
        const QStringList& elsewhere = found.left.isEmpty() ? history : found.left;
        if (!elsewhere.isEmpty())
            w.elsewhere = elsewhere;
    }
    // Until the history may hold the visit, a tab of that title on another
    // site, or one to keep private, may not be the window's.
    if (found.historyRead && found.readAt - w.since < historyDelay)
        return {};
    QStringList addresses = found.shown;
    if (!w.keptPrivate.isEmpty()) {
        for (const QString& a : w.keptPrivate)
            if (!addresses.contains(a))
                addresses.append(a);
        return {addresses, true};
    }
    if (w.answered)
        return {};
    if (!found.shown.isEmpty()) {
        // A page of that title left on another site: the window may show it.
        const QString site = QUrl(found.shown.front()).host();
        const QStringList all = found.shown + found.left;
        if (std::any_of(all.begin(), all.end(), [&](const QString& a) { return QUrl(a).host() != site; }))
            for (const QString& a : found.left)
                if (!addresses.contains(a))
                    addresses.append(a);
        return {addresses, false};
    }
    // No page gives the title (a title that changed between two writes): the
    // tab in front showed a page to keep private in the write before the
    // title with the same title but for its numbers (an unread counter), or
    // stayed on that page until this later write, or shows it at this later
    // write with its numbers moved on (the write before still showed the
    // page before it, and the history missed that title's few seconds).
    if (!w.elsewhere.isEmpty())
        return {};
    if (w.before && excluded(w.before->url)) {
        const bool stayed = found.write != w.beforeWrite && found.front && found.front->sameTab(*w.before);
        if (stayed || FirefoxSession::givesButForNumbers(w.before->title, w.title))
            return {QStringList{w.before->url}, true};
    }
    if (found.write != w.beforeWrite && found.front && excluded(found.front->url)
        && FirefoxSession::givesButForNumbers(found.front->title, w.title))
        return {QStringList{found.front->url}, true};
    return {};
}

void LinuxWindowDetails::followPage(const FollowFound& found) {
    Followed& f = *followed_;
    // Until the window's first answer, the wait for it tells its page.
    if (f.shows.isEmpty())
        return;
    const double visit = found.visited ? found.visited->visited : 0;
    const auto confirmed = [&] {
        // A write showing the page in front, once it holds the page at all.
        if (f.visited.isEmpty() && found.front && f.shows.contains(found.front->url))
            f.sure = std::max(f.sure, found.writtenAt);
    };
    if (!f.started) {
        f.started = true;
        f.lastVisit = visit;
        f.write = found.write;
        f.front = found.front;
        if (found.visited && f.shows.contains(found.visited->page.url))
            f.sure = visit;
        // The history told a page the session does not hold yet (a new tab,
        // which Firefox writes seconds later): writes before it tell nothing
        // of the window, even one showing another tab of that title in front.
        if (f.shows.size() == 1 && !found.held.contains(f.shows.front())) {
            f.visited = f.shows.front();
            f.visitedRead = found.readAt;
        }
        confirmed();
        return;
    }
    QStringList sites;
    for (const QString& a : f.shows)
        sites.append(QUrl(a).host());
    const auto elsewhere = [&](const QString& address) { return !sites.contains(QUrl(address).host()); };
    std::optional<PageInFront> change;
    if (visit > f.lastVisit) {
        f.lastVisit = visit;
        if (elsewhere(found.visited->page.url)) {
            change = PageInFront{found.visited->page.url, visit, visit};
            f.sure = visit;
            f.visited = found.visited->page.url;
            f.visitedRead = found.readAt;
        }
    }
    if (found.write != f.write) {
        // Firefox gathers a tab's pages a moment after it shows them, and
        // writes a new tab seconds later: the writes after a visit may still
        // show the page before it, until one holds the page visited (in any
        // open tab, or left last: Back from it, its tab closed; earlier in a
        // tab's history, it may be that tab's visit before), or the wait for
        // a new tab went by. A write whose tab in front is as it was at the
        // write before (its history too) tells nothing new either.
        if (found.front && (found.held.contains(f.visited) || (found.readAt - f.visitedRead) * 1000 >= tabPatience))
            f.visited.clear();
        const bool moved = found.front && !(f.front && *f.front == *found.front);
        if (!change && f.visited.isEmpty() && moved && pageGives(found.front->url, found.front->title, f.title)
            && elsewhere(found.front->url)) {
            change = PageInFront{found.front->url, found.readAt, f.sure};
            f.sure = found.writtenAt;
        } else if (!change) {
            confirmed();
        }
        f.write = found.write;
        f.front = found.front;
    }
    if (!change)
        return;
    f.shows = {change->address};
    // What is still awaited for the window concerns its page before.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.answered && followedWindow(w); });
    const PageAnswer answer = f.answer;
    answer(*change);
}

void LinuxWindowDetails::watchJournals(const QStringList& journals) {
    for (const QString& f : watcher_->files())
        if (!journals.contains(f))
            watcher_->removePath(f);
    watch(journals, true);
}

void LinuxWindowDetails::watch(const QStringList& paths, bool files) {
    QStringList missing;
    const QStringList watched = files ? watcher_->files() : watcher_->directories();
    for (const QString& f : paths)
        if (!watched.contains(f) && !missing.contains(f) && (files ? QFileInfo(f).isFile() : QFileInfo(f).isDir()))
            missing.append(f);
    if (!missing.isEmpty())
        watcher_->addPaths(missing);
}
