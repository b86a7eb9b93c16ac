#include "DayFixtures.h"
#include "timeline/SummaryCardModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

class SummaryCardModelTest : public DayStoreTest {
protected:
    std::int64_t acme = 0;
    std::int64_t a1 = 0, a2 = 0, a3 = 0, b1 = 0;
    void SetUp() override {
        DayStoreTest::SetUp();
        acme = project(QStringLiteral("Acme"), true);
        const auto add = [&](double from, double to, const QString& title) {
            return insert(app(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("Xcode"), from, to, title));
        };
        a1 = add(tuesday(9), tuesday(9, 20), QStringLiteral("Accueil — Karvel"));
        a2 = add(tuesday(9, 20), tuesday(9, 40), QStringLiteral("Panier — Karvel"));
        a3 = add(tuesday(9, 40), tuesday(10), QStringLiteral("Paiement — Karvel"));
        catalog.assign({a1, a2, a3}, acme, std::nullopt, QStringLiteral("manual"));
        b1 = add(tuesday(11), tuesday(11, 30), QStringLiteral("Lecture"));
    }
    std::optional<QString> note(std::int64_t id) {
        std::optional<QString> out;
        t.db().forEachRow(QStringLiteral("SELECT note FROM assignment WHERE activity_id = ?"), {id},
                          [&](const Row& r) { out = r.isNull(0) ? std::nullopt : std::optional(r.text(0)); });
        return out;
    }
    void propose(SummaryCardModel& m) {
        m.setItems(ws.day(tuesday(12)));
        m.propose();
        EXPECT_EQ(m.state(), SummaryCardModel::State::working);
        QElapsedTimer timer;
        timer.start();
        while (m.working() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(m.working());
    }
    QString acmeID() const { return QString::number(acme); }
};

TEST_F(SummaryCardModelTest, statesAndHeader) {
    SummaryCardModel m(catalog);
    EXPECT_EQ(m.state(), SummaryCardModel::State::empty);
    EXPECT_EQ(m.headerTitle(), QStringLiteral("Proposer un résumé"));
    EXPECT_TRUE(m.headerProminent());
    EXPECT_TRUE(m.allApplied());
    propose(m);
    EXPECT_EQ(m.state(), SummaryCardModel::State::proposed);
    ASSERT_EQ(m.summaries().size(), 2u);
    EXPECT_EQ(m.summaries()[0].id(), acmeID());
    EXPECT_EQ(m.summaries()[1].id(), QStringLiteral("0"));
    EXPECT_EQ(m.summaries()[1].projectName, QStringLiteral("Sans projet"));
    EXPECT_EQ(m.headerTitle(), QStringLiteral("Recommencer"));
    EXPECT_FALSE(m.headerProminent());
    EXPECT_FALSE(m.allApplied());
}

TEST_F(SummaryCardModelTest, handWrittenNotesAreKeptAndReappliedTextOverwritesOnlyItsOwn) {
    ASSERT_TRUE(catalog.setNote({a2}, QStringLiteral("écrite à la main")));
    SummaryCardModel m(catalog);
    propose(m);
    const QString id = acmeID();
    m.edit(id, QStringLiteral("Intégration du tunnel"));
    ASSERT_TRUE(m.apply(id));
    EXPECT_TRUE(m.applied(id));
    EXPECT_EQ(m.written(id), (std::vector<std::int64_t>{a1, a3}));
    EXPECT_EQ(note(a1), QStringLiteral("Intégration du tunnel"));
    EXPECT_EQ(note(a2), QStringLiteral("écrite à la main"));

    // The page reads the day again; an edit un-applies the row, and applying it
    // again overwrites the notes this card wrote, never the hand-written one.
    m.setItems(ws.day(tuesday(12)));
    m.edit(id, QStringLiteral("Tunnel de paiement"));
    EXPECT_FALSE(m.applied(id));
    ASSERT_TRUE(m.apply(id));
    EXPECT_EQ(note(a1), QStringLiteral("Tunnel de paiement"));
    EXPECT_EQ(note(a3), QStringLiteral("Tunnel de paiement"));
    EXPECT_EQ(note(a2), QStringLiteral("écrite à la main"));

    // After "Recommencer" the notes written before count as written by hand.
    propose(m);
    m.edit(id, QStringLiteral("Autre chose"));
    ASSERT_TRUE(m.apply(id));
    EXPECT_TRUE(m.written(id).empty());
    EXPECT_EQ(note(a1), QStringLiteral("Tunnel de paiement"));
}

TEST_F(SummaryCardModelTest, aRefusedWriteLeavesTheRowUnapplied) {
    SummaryCardModel m(catalog);
    propose(m);
    t.db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON assignment "
                                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const QString id = acmeID();
    EXPECT_FALSE(m.apply(id));
    EXPECT_FALSE(m.applied(id));
    EXPECT_TRUE(m.written(id).empty());
    EXPECT_EQ(catalog.writeError(), QStringLiteral("disque plein"));
    EXPECT_EQ(note(a1), std::nullopt);
}

TEST_F(SummaryCardModelTest, applyAllBlankRowsAndCopy) {
    SummaryCardModel m(catalog);
    propose(m);
    const QString acmeRow = acmeID();
    m.edit(acmeRow, QStringLiteral("Tunnel"));
    m.edit(QStringLiteral("0"), QStringLiteral("\n\n"));
    EXPECT_TRUE(SummaryCardModel::canApply(QStringLiteral("\n\n"))) << "only spaces and tabs are trimmed";
    EXPECT_FALSE(SummaryCardModel::canApply(QStringLiteral(" \t ")));
    m.applyAll();
    EXPECT_TRUE(m.allApplied());
    EXPECT_EQ(note(b1), std::nullopt) << "a blank text stores no note";
    EXPECT_EQ(note(a1), QStringLiteral("Tunnel"));
    EXPECT_FALSE(m.copied());
    const QString copied = m.copy();
    EXPECT_TRUE(m.copied());
    EXPECT_EQ(copied, QStringLiteral("Acme (1 h 00) : Tunnel\nSans projet (30 min) : \n\n"));
    propose(m);
    EXPECT_FALSE(m.copied()) << "a new proposal clears the copy mark";
}

TEST_F(SummaryCardModelTest, aDayWithoutMaterialProposesNothing) {
    SummaryCardModel m(catalog);
    m.setItems({});
    m.propose();
    QElapsedTimer timer;
    timer.start();
    while (m.working() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m.state(), SummaryCardModel::State::empty);
}

}
