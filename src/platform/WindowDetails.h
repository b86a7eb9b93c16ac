#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What the desktop's own records tell about the front window beyond its title:
// the document it shows and the address of a browser tab. Reads run off the
// main thread; every answer comes back later on the main thread, never inside
// the call, and comes once (none when nothing was found).
class WindowDetails {
public:
    using Answer = std::function<void(const std::optional<QString>&)>;
    virtual ~WindowDetails() = default;

    // Where Firefox's session is read, for the settings to tell.
    struct FirefoxSessions {
        QStringList places;         // the folders whose profiles are read, else every folder looked in
        bool profilesFound = false;
        bool sessionFound = false;  // a profile holds a session file
    };
    // Reads a few small files: meant for the settings, not for recording.
    virtual FirefoxSessions firefoxSessions() { return {}; }

    // The file a window of process `pid` titled `title` shows: one the process
    // holds open (or the lock file an editor keeps beside it), else a recently
    // used document, always one whose file name the title holds.
    virtual void document(qint64 pid, const QString& title, Answer answer) = 0;
    // The addresses of the tabs a Firefox window of process `pid` titled
    // `title` may show, from the session Firefox writes and its history: one
    // when sure, several when pages at different addresses show that title.
    // The page of that title the history says was visited as the window
    // showed it is sure, and so is the tab in front at a later write that
    // shows the title; otherwise tabs of several sites, or pages of that
    // title left on another site than the tab's, come together. Waits for
    // the next write while no tab gives the title; empty when none did in time.
    // `excluded` tells the addresses whose pages stay private. A page the
    // user left (an earlier page of a tab, a closed tab), or one of the
    // browser's history while no tab gives the title, that gives the title on
    // one of them settles it: the answer comes with it. So does the
    // tab in front when it showed such a page in the writes before and after
    // the title, or shows one at a later write with the window's title but
    // for its numbers (an unread counter that moved on). Otherwise pages
    // left, else of the history, that give the title are the answer when no
    // tab did in time.
    // After an answer, a write made during the wait that shows the title on
    // such a page brings a second answer, with it; so does the one sure
    // address that comes after several, or after another one.
    using TabAnswer = std::function<void(const QStringList&)>;
    using Excluded = std::function<bool(const QString& address)>;
    virtual void firefoxTab(qint64 pid, const QString& title, Excluded excluded, TabAnswer answer) = 0;

    // The page a Firefox window shows may go to another site under the same
    // title (an address typed, another tab, Back). Asked just before
    // firefoxTab for that window, follows window `pid` titled `title` from
    // the first answer for it on, with the reads that give it: each visit the
    // history records of a page of that title on another site than the one
    // in front, and each session write showing such a page in front, answers
    // with its address and since when (the visit's time, else when the write
    // was read). One window at a time, until unfollowed or another is followed.
    // `after`: the latest moment the files tell the page before was still in
    // front (0: they never did). A session write tells a move without its
    // moment: it happened somewhere between the two.
    struct PageInFront {
        QString address;
        double since = 0;
        double after = 0;
    };
    using PageAnswer = std::function<void(const PageInFront&)>;
    virtual void followFirefoxPage(qint64, const QString&, PageAnswer) {}
    virtual void unfollowFirefoxPage() {}
};

// Where nothing can be read: every answer is none.
class NoWindowDetails final : public WindowDetails {
public:
    void document(qint64, const QString&, Answer answer) override;
    void firefoxTab(qint64, const QString&, Excluded, TabAnswer answer) override;
};

// Runs a completion on the main thread after the caller returned.
void answerLater(WindowDetails::Answer answer, std::optional<QString> value);
void answerLater(WindowDetails::TabAnswer answer, QStringList addresses);
