// The recording tick runs every five seconds for as long as the program runs:
// once warm, its statements all come from the connection's cache, whatever the
// tick does (extend the row, open the next one, read today's totals), with the
// workspace's watches and the kept digests' triggers in place as in the program.
#include "TrackerFixture.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "storage/ProjectStore.h"

namespace {

class TickStatements : public TrackerFixture {
protected:
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace ws{&store, catalog, projects};
};

TEST_F(TickStatements, aWarmTickCompilesNothing) {
    startWith(editor(QStringLiteral("a.txt")));
    double t = 0;
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i)
            tickAt(t += 5);
    };
    // Warm: extensions, a new row, extensions again.
    ticks(3);
    platform.front.front = editor(QStringLiteral("b.txt"));
    ticks(3);
    const std::size_t before = rows().size();
    const std::int64_t warm = temp.db().compiledStatements();

    platform.front.front = editor(QStringLiteral("c.txt"));
    ticks(3);
    platform.front.front = app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"), QStringLiteral("Docs"));
    ticks(20);
    EXPECT_EQ(temp.db().compiledStatements(), warm);
    EXPECT_EQ(rows().size(), before + 2) << "two rows opened";
}

}  // namespace
