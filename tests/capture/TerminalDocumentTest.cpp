// A terminal's document without terminal capture: the file of the program in
// front of it (vim), which changes while the window's title stays the shell's.
#include "TrackerFixture.h"
#include "../platform/VimInTerminal.h"
#include "classification/Rule.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString shellTitle = QStringLiteral("marie@poste: ~/Clients/Orsay");

FrontApp xterm(qint64 pid = 20) {
    return FrontApp{QStringLiteral("xterm"), QStringLiteral("XTerm"), pid, shellTitle, std::nullopt};
}

// The project a folder rule gives a row: Karvel's or Brenol's folder, else none.
std::optional<QString> projectOf(const Activity& row, const QString& home) {
    for (const QString& client : {QStringLiteral("Karvel"), QStringLiteral("Brenol")}) {
        Rule rule;
        rule.field = Rule::Field::path;
        rule.pattern = home + QStringLiteral("/Clients/") + client + QLatin1Char('/');
        if (rule.normalized().specificity(row))
            return client;
    }
    return std::nullopt;
}

using TerminalDocument = TrackerFixture;

// The fakes, but the desktop's own reader of documents.
class RealDocuments final : public Platform {
public:
    RealDocuments(FakePlatform& fakes, WindowDetails& details) : fakes_(fakes), details_(details) {}
    FrontWindow& frontWindow() override { return fakes_.frontWindow(); }
    IdleTime& idleTime() override { return fakes_.idleTime(); }
    SystemEvents& systemEvents() override { return fakes_.systemEvents(); }
    DisplaySleepHolders& displaySleepHolders() override { return fakes_.displaySleepHolders(); }
    ScriptRunner& scriptRunner() override { return fakes_.scriptRunner(); }
    ProcessInfo& processInfo() override { return fakes_.processInfo(); }
    AppLocator& appLocator() override { return fakes_.appLocator(); }
    Permissions& permissions() override { return fakes_.permissions(); }
    Relauncher& relauncher() override { return fakes_.relauncher(); }
    LoginItem& loginItem() override { return fakes_.loginItem(); }
    RunningApps& runningApps() override { return fakes_.runningApps(); }
    WindowDetails& windowDetails() override { return details_; }
    Availability availability() const override { return fakes_.availability(); }

private:
    FakePlatform& fakes_;
    WindowDetails& details_;
};

// A real vim on a loaded machine: long enough never to run out.
constexpr int patience = 60000;

// A path as the failure shows it.
std::string shown(const std::optional<QString>& path) { return path ? path->toStdString() : "(none)"; }

}

// xterm, vim on notes.txt, then ":e budget.txt", ":q", vim on another client's
// file, ctrl+Z: the title never changes, each document has its row.
TEST_F(TerminalDocument, FollowsTheProgramInFrontTickByTick) {
    const QString home = QStringLiteral("/home/marie");
    const QString notes = home + QStringLiteral("/Clients/Karvel/notes.txt");
    const QString budget = home + QStringLiteral("/Clients/Karvel/budget.txt");
    const QString devis = home + QStringLiteral("/Clients/Brenol/devis.txt");
    const struct {
        double at;
        std::optional<QString> document;  // what the terminal's foreground holds from then on
    } steps[] = {
        {0, notes}, {15, budget}, {25, std::nullopt}, {35, devis}, {45, std::nullopt},
    };
    int ticks = 0;
    for (const auto& step : steps) {
        if (step.document)
            platform.details.documents[shellTitle] = *step.document;
        else
            platform.details.documents.remove(shellTitle);
        if (step.at == 0) {
            startWith(xterm());
        } else {
            tickAt(step.at);
            ++ticks;
        }
        settle();
        // The same document on the next ticks changes nothing.
        tickAt(step.at + 5);
        ++ticks;
        settle();
        EXPECT_EQ(shown(tracker->current()->path), shown(step.document)) << step.at;
        EXPECT_EQ(tracker->current()->start - base, step.at);
    }
    // Read once at the opening, then once a tick.
    EXPECT_EQ(platform.details.documentsAsked.size(), 1 + ticks);

    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), std::size(steps));
    const std::optional<QString> projects[] = {QStringLiteral("Karvel"), QStringLiteral("Karvel"), std::nullopt,
                                               QStringLiteral("Brenol"), std::nullopt};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown(stored[i].path), shown(steps[i].document));
        EXPECT_EQ(stored[i].title, shellTitle);
        EXPECT_EQ(stored[i].start - base, steps[i].at);
        if (i + 1 < stored.size())
            EXPECT_EQ(stored[i].end - base, steps[i + 1].at);
        EXPECT_EQ(shown(projectOf(stored[i], home)), shown(projects[i]));
    }
}

// Debian's vim in a terminal of this process, which stands for the terminal
// emulator in front; the document is read from the real process table.
TEST_F(TerminalDocument, RealVimEditingAnotherFileStartsItsRow) {
    QTemporaryDir temp;
    const QString home = QDir(temp.path()).canonicalPath();
    const QString notes = home + QStringLiteral("/Clients/Karvel/notes.txt");
    const QString budget = home + QStringLiteral("/Clients/Karvel/budget.txt");
    for (const QString& f : {notes, budget}) {
        QDir().mkpath(QFileInfo(f).path());
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("texte\n");
    }
    QDir().mkpath(home + QStringLiteral("/Clients/Orsay"));
    LinuxWindowDetails::Places places;
    places.home = home;
    places.dataHome = home + QStringLiteral("/.local/share");
    places.configHome = home + QStringLiteral("/.config");
    LinuxWindowDetails details(places);
    RealDocuments real(platform, details);

    const VimInTerminal vim(home, home + QStringLiteral("/Clients/Orsay"), {QStringLiteral("../Karvel/notes.txt")});
    ASSERT_GT(vim.vim, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vim.holds(QStringLiteral("/Clients/Karvel/.notes.txt.swp")); }, patience));

    platform.front.front = xterm(QCoreApplication::applicationPid());
    tracker = std::make_unique<ActivityTracker>(&store, real);
    tracker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tracker->current()->path == notes; }, patience));

    ASSERT_TRUE(vim.type(":e ../Karvel/budget.txt\r"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return vim.holds(QStringLiteral("/.budget.txt.swp")) && !vim.holds(QStringLiteral("/.notes.txt.swp"));
    }, patience));
    tickAt(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker->current()->path == budget; }, patience));
    EXPECT_EQ(tracker->current()->start - base, 5);

    ASSERT_TRUE(vim.type(":q\r"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vim.holds(QStringLiteral("/.budget.txt.swp")); }, patience));
    tickAt(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tracker->current()->start == base + 10; }, patience));
    EXPECT_EQ(shown(tracker->current()->path), shown(std::nullopt));

    const std::vector<Activity> stored = rows();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(shown(stored[0].path), shown(notes));
    EXPECT_EQ(shown(stored[1].path), shown(budget));
    EXPECT_EQ(shown(stored[2].path), shown(std::nullopt));
    tracker.reset();
    details.waitForReads();
}
