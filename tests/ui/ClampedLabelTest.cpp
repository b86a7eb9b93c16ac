// ClampedLabel: at most a few lines at its width, its own line breaks counted,
// long words broken, the last line cut with "…"; never wider than a few letters.
#include "app/ui/ClampedLabel.h"
#include "app/ui/Fonts.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <gtest/gtest.h>

namespace {

const QString ellipsis = QStringLiteral("\u2026");

TEST(ClampedLabel, LinesBreaksAndCut) {
    const QFont font = Fonts::ui(12, QFont::Medium);
    const QFontMetricsF metrics(font);
    const double wide = 2000;
    const struct {
        const char* name;
        QString text;
        double width;
        int maxLines;
        QStringList expected;  // empty: only the checks below
    } cases[] = {
        {"short", QStringLiteral("Maquettes"), wide, 2, {QStringLiteral("Maquettes")}},
        {"breaks within the limit", QStringLiteral("Un\nDeux"), wide, 2, {QStringLiteral("Un"), QStringLiteral("Deux")}},
        // The lines beyond the limit join the last one; it is all there, so no "…".
        {"breaks beyond the limit", QStringLiteral("Un\nDeux\nTrois"), wide, 2,
         {QStringLiteral("Un"), QStringLiteral("Deux Trois")}},
        {"an empty line counts", QStringLiteral("Un\n\nTrois"), wide, 2, {QStringLiteral("Un"), QStringLiteral("Trois")}},
        {"none", QString(), wide, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClampedLabel::lines(c.text, font, c.width, c.maxLines), c.expected);
    }

    // Long lines of words wrap; what does not fit the last line ends in "…".
    const QString words = QStringLiteral("Intégration de la page d'accueil et des maquettes du tunnel de commande");
    const double width = metrics.horizontalAdvance(words) / 3;
    for (const QString& text : {words, QStringLiteral("Première ligne\n") + words,
                                QStringLiteral("Un\nDeux\nTrois\nQuatre\n") + words}) {
        const QStringList lines = ClampedLabel::lines(text, font, width, 2);
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        EXPECT_TRUE(lines.back().endsWith(ellipsis)) << lines.back().toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width + 0.5) << line.toStdString();
    }
    // A word longer than the width is broken, not left to overflow.
    const QString word(49, QLatin1Char('W'));
    const QStringList broken = ClampedLabel::lines(word, font, 100, 3);
    ASSERT_EQ(broken.size(), 3);
    EXPECT_TRUE(broken.back().endsWith(ellipsis));
    for (const QString& line : broken)
        EXPECT_LE(metrics.horizontalAdvance(line), 100.5);
}

TEST(ClampedLabel, NeverWidensItsRowAndIsAsTallAsItsLines) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* label = new ClampedLabel(15, QFont::DemiBold, 2);
    label->setText(QStringLiteral("Je travaille pour ") + QString(49, QLatin1Char('W')) + QStringLiteral(" \u203A Refonte"));
    layout->addWidget(label, 1);
    EXPECT_LT(row.minimumSizeHint().width(), 80);
    row.resize(300, 10);
    row.show();
    const QFontMetricsF metrics(label->font());
    EXPECT_EQ(label->shownLines().size(), 2);
    EXPECT_EQ(label->heightForWidth(label->width()), int(std::ceil(metrics.lineSpacing() * 2)));
    label->setText(QStringLiteral("Court"));
    EXPECT_EQ(label->heightForWidth(300), int(std::ceil(metrics.lineSpacing())));
    EXPECT_EQ(label->sizeHint().width(), int(std::ceil(metrics.horizontalAdvance(QStringLiteral("Court")))) + 1);
}

}
