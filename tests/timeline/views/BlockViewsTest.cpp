#include "../TimelineFixtures.h"
#include "app/ui/Palette.h"
#include "app/ui/Pill.h"
#include "storage/Format.h"
#include "timeline/views/BlockColours.h"
#include "timeline/views/BlockPeek.h"
#include "timeline/views/DragPreview.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace TimelineFixtures;
using Kind = Activity::Kind;

namespace {
struct ParisZone {
    ParisZone() { ProgramCalendar::setCurrentZone(QTimeZone("Europe/Paris")); }
    ~ParisZone() { ProgramCalendar::setCurrentZone(std::nullopt); }
};
double at(int hour, int minute = 0) { return Format::calendar().date(2026, 3, 10, hour, minute); }

QStringList texts(const QWidget& w, const char* name) {
    QStringList out;
    for (const QLabel* l : w.findChildren<QLabel*>(QString::fromLatin1(name)))
        out << l->text();
    return out;
}
}

TEST(BlockColours, PaletteNameOrNeutral) {
    Classified odd = item(1, 0, 60);
    odd.project = project(1, QStringLiteral("P"), QStringLiteral("magenta"));
    Classified teal = item(2, 0, 60);
    teal.category = category(1, QStringLiteral("C"), QStringLiteral("teal"));
    EXPECT_EQ(BlockColours::accent(block({odd})), Palette::lavender);
    EXPECT_EQ(BlockColours::accent(block({teal})), Palette::teal);
    EXPECT_EQ(BlockColours::accent(span(3, 0, 60, Kind::idle)), Palette::lavender);
    EXPECT_EQ(BlockColours::accent(span(4, 0, 60)), std::nullopt);
    EXPECT_EQ(BlockColours::accent(Block{}), std::nullopt);
}

TEST(DragPreview, NamesTheBlockAndItsTimes) {
    ParisZone zone;
    Classified c = item(1, at(9, 5), at(10, 20));
    c.project = project(1, QStringLiteral("Refonte"), QStringLiteral("teal"));
    DragPreview preview(block({c}));
    EXPECT_EQ(preview.title(), QStringLiteral("Refonte"));
    EXPECT_EQ(preview.timeText(), QStringLiteral("09:05–10:20 · 1 h 15"));
    const QPixmap pix = DragPreview::pixmap(block({c}), 2);
    EXPECT_EQ(pix.deviceIndependentSize().toSize(), preview.sizeHint());
    EXPECT_EQ(pix.devicePixelRatio(), 2);
    // Transparent around the capsule.
    EXPECT_EQ(pix.toImage().pixelColor(0, 0).alpha(), 0);

    DragPreview idle(span(2, at(11), at(11, 30), Kind::idle));
    EXPECT_EQ(idle.title(), QStringLiteral("Inactif"));
}

TEST(BlockPeek, ContentByKind) {
    ParisZone zone;
    struct Case {
        const char* name;
        Block block;
        std::optional<QString> projectName;
        QString heading;
        QString content;  // empty: the details
        int labels;
    };
    const std::vector<Case> cases = {
        {"idle", span(1, at(9), at(10), Kind::idle), std::nullopt, QStringLiteral("Inactif"),
         QStringLiteral("Ni clavier ni souris pendant ce temps."), 0},
        {"private", span(2, at(9), at(10), Kind::privateTime), std::nullopt, QStringLiteral("Privé"),
         QStringLiteral("Contenu masqué\u202F: appli ou site exclu du suivi."), 0},
        {"manual", span(3, at(9), at(10), Kind::manual), QStringLiteral("Client \u203A Projet"),
         QStringLiteral("Client \u203A Projet"), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockPeek peek;
        peek.setBlock(c.block, c.projectName);
        EXPECT_EQ(peek.heading(), c.heading);
        EXPECT_EQ(texts(peek, "peekContent"), c.content.isEmpty() ? QStringList() : QStringList{c.content});
        EXPECT_EQ(texts(peek, "peekLabel").size(), c.labels);
        EXPECT_TRUE(texts(peek, "peekTitle").isEmpty());
        EXPECT_EQ(peek.width(), 320);
    }
}

TEST(BlockPeek, LabelsTitlesNoteAndPill) {
    ParisZone zone;
    Block b;
    for (int i = 0; i < 6; ++i) {
        Classified c = item(i + 1, at(9, i * 5), at(9, i * 5 + 1 + i), Kind::app, QStringLiteral("App %1").arg(i));
        c.activity.title = QStringLiteral("Titre %1").arg(i);
        b.items.push_back(c);
    }
    b.items[1].note = QStringLiteral("Une note assez longue pour tenir sur plusieurs lignes dans la carte, "
                                     "et même davantage que deux lignes si l'on continue à écrire encore et encore.");
    BlockPeek peek;
    peek.setBlock(b, std::nullopt);
    EXPECT_EQ(texts(peek, "peekLabel").size(), 4);
    const QStringList titles = texts(peek, "peekTitle");
    ASSERT_EQ(titles.size(), 3);
    EXPECT_EQ(titles.front(), Format::isolated(QStringLiteral("Titre 5")));
    // Two lines at most, the note's own line breaks counted.
    for (const QString& text : {b.items[1].note.value_or(QString()), QStringLiteral("Un\nDeux\nTrois\nQuatre")}) {
        b.items[1].note = text;
        peek.setBlock(b, std::nullopt);
        const QStringList note = texts(peek, "peekNote");
        ASSERT_EQ(note.size(), 1);
        EXPECT_EQ(note.front().count(QLatin1Char('\n')), 1) << note.front().toStdString();
    }
    EXPECT_TRUE(peek.findChildren<Pill*>().isEmpty());    // no project: no category pill

    b.items[0].project = project(1, QStringLiteral("Projet"), QStringLiteral("teal"));
    b.items[0].category = category(1, QStringLiteral("Code"), QStringLiteral("peach"));
    peek.setBlock(b, QStringLiteral("Projet"));
    EXPECT_EQ(peek.findChildren<Pill*>().size(), 1u);
}
