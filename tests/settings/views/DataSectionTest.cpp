#include "app/AreaViews.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "settings/views/DataSection.h"
#include "storage/ProjectStore.h"

#include "../../capture/TrackerFixture.h"
#include "CardTestHelpers.h"
#include "LanguageScope.h"

#include <QDateEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

namespace {

class DataCard : public TrackerFixture {
protected:
    DataCard() {
        services.catalog = &catalog;
        services.projects = &projects;
        services.workspace = &workspace;
        services.tracker = nullptr;
    }
    EraseSheet* sheet(DataSection& card) {
        card.findChild<QAbstractButton*>(QStringLiteral("eraseData"))->click();
        return card.findChild<EraseSheet*>();
    }

    LanguageScope language;
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&store, catalog, projects};
    ShellServices services;
};

}

TEST_F(DataCard, ErasingTodayBringsTheRecordersRowBack) {
    startWith(editor(QStringLiteral("devis.txt")));
    services.tracker = tracker.get();
    tickAt(300);
    ASSERT_TRUE(tracker->current());
    DataSection card(services);
    int published = 0;
    QObject::connect(&workspace, &Workspace::changed, [&published] { ++published; });
    EraseSheet* s = sheet(card);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->eraseButton()->isEnabled());
    s->eraseButton()->click();
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Données effacées."));
    EXPECT_GE(published, 1);
    ASSERT_TRUE(tracker->current());
    // A new row (SQLite may give it the erased row's number again).
    const auto reopened = store.activitiesByID(tracker->current()->id);
    ASSERT_TRUE(reopened);
    EXPECT_DOUBLE_EQ(reopened->start, base + 300);
    EXPECT_DOUBLE_EQ(tracker->current()->start, base + 300);
    tickAt(400);
    const auto left = rows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_DOUBLE_EQ(left[0].start, base + 300);
    EXPECT_DOUBLE_EQ(left[0].end, base + 400);
    EXPECT_EQ(left[0].title, QStringLiteral("devis.txt"));
}

TEST_F(DataCard, EverythingWantsTheWordAndTheDaysFollowEachOther) {
    makeTracker();
    services.tracker = tracker.get();
    DataSection card(services);
    EraseSheet* s = sheet(card);
    pick(*s->choices(), int(DataErasing::Choice::everything));
    EXPECT_FALSE(s->eraseButton()->isEnabled());
    s->confirmField()->setText(QStringLiteral("effacer"));
    EXPECT_FALSE(s->eraseButton()->isEnabled());
    s->confirmField()->setText(QStringLiteral("EFFACER"));
    EXPECT_TRUE(s->eraseButton()->isEnabled());
    s->cancelButton()->click();
    QCoreApplication::processEvents();
    // The typed word survives "Annuler"; the choice too.
    s = sheet(card);
    EXPECT_EQ(s->confirmField()->text(), QStringLiteral("EFFACER"));
    EXPECT_TRUE(s->eraseButton()->isEnabled());

    pick(*s->choices(), int(DataErasing::Choice::range));
    EXPECT_TRUE(s->fromEdit()->isVisibleTo(s));
    const QDate later = card.to.addDays(3);
    s->fromEdit()->setDate(later);
    EXPECT_EQ(card.from, later);
    EXPECT_EQ(card.to, later);
    EXPECT_EQ(s->toEdit()->date(), later);
    EXPECT_EQ(s->toEdit()->minimumDate(), later);
    s->eraseButton()->click();
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Données effacées."));
    EXPECT_TRUE(card.confirmation.isEmpty());
}

TEST_F(DataCard, ExportIsReadBackByPython) {
    startWith(editor(QStringLiteral("« devis » été.txt")));
    tickAt(120);
    tracker->close(base + 120);
    QTemporaryDir dir;
    DataSection card(services);
    QString proposed;
    card.chooseFile = [&](const QString& name) {
        proposed = name;
        return dir.filePath(name);
    };
    card.findChild<QAbstractButton*>(QStringLiteral("exportData"))->click();
    EXPECT_EQ(proposed, QStringLiteral("Orvalie-export-2026-10-19.json"));
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Données exportées dans Orvalie-export-2026-10-19.json."));

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "doc = json.load(open(sys.argv[1], encoding='utf-8'))\n"
                                 "print(json.dumps({k: len(v) for k, v in doc['tables'].items()}, sort_keys=True))\n"
                                 "print(doc['tables']['activity'][0]['title'])\n"),
                  dir.filePath(proposed)});
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2);
    const QJsonObject counts = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(counts[QStringLiteral("activity")].toInt(), 1);
    EXPECT_EQ(counts[QStringLiteral("category")].toInt(), int(catalog.categories().size()));
    EXPECT_EQ(counts[QStringLiteral("rule")].toInt(), int(catalog.rules().size()));
    EXPECT_EQ(lines[1], QStringLiteral("« devis » été.txt"));

    // A cancelled dialog keeps the last line.
    card.chooseFile = [](const QString&) { return QString(); };
    card.exportData();
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Données exportées dans Orvalie-export-2026-10-19.json."));
}

TEST_F(DataCard, WithoutDatabaseBothActionsSaySo) {
    Workspace none(nullptr, catalog, projects);
    services.workspace = &none;
    DataSection card(services);
    bool asked = false;
    card.chooseFile = [&](const QString&) {
        asked = true;
        return QString();
    };
    card.exportData();
    EXPECT_FALSE(asked);
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Base de données indisponible."));
    card.messageLabel()->clear();
    sheet(card)->eraseButton()->click();
    EXPECT_EQ(card.messageLabel()->text(), QStringLiteral("Base de données indisponible."));
}

// The import area's button closes the card's row of buttons, with its symbol.
TEST_F(DataCard, TheImportButtonFollowsEraseInTheRowOfButtons) {
    AreaViews::registerAll();
    DataSection card(services);
    card.resize(900, card.sizeHint().height());
    card.show();
    QCoreApplication::processEvents();
    QList<SoftButton*> row;
    for (SoftButton* b : card.findChildren<SoftButton*>())
        if (b->isVisibleTo(&card))
            row << b;
    std::sort(row.begin(), row.end(), [&card](SoftButton* a, SoftButton* b) {
        return a->mapTo(&card, QPoint()).x() < b->mapTo(&card, QPoint()).x();
    });
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0]->text(), QStringLiteral("Exporter toutes mes données"));
    EXPECT_EQ(row[1]->text(), QStringLiteral("Effacer…"));
    EXPECT_EQ(row[2]->text(), QStringLiteral("Importer un historique…"));
    EXPECT_EQ(row[2]->symbol(), QStringLiteral("square.and.arrow.down"));
    EXPECT_EQ(row[2]->mapTo(&card, QPoint()).y(), row[1]->mapTo(&card, QPoint()).y());
}
