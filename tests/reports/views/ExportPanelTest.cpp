#include "reports/views/ExportPanel.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the dialog with a set path and records what the panel showed.
class FakeDesk final : public ExportDesk {
public:
    std::optional<QString> answer;
    QString askedName, askedType;
    QStringList revealed, alerts;

    FakeDesk() { ExportDesk::setShared(this); }
    ~FakeDesk() override { ExportDesk::setShared(nullptr); }
    std::optional<QString> choose(QWidget*, const QString& name, const QString& type) override {
        askedName = name;
        askedType = type;
        return answer;
    }
    void reveal(const QString& path) override { revealed << path; }
    void alert(QWidget*, const QString& text) override { alerts << text; }
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

TEST(ExportPanel, ChooseThenWriteThenRevealOrAlert) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("r.csv"));
    struct Case {
        const char* name;
        std::optional<QString> answer;
        bool writes;
        int runs, reveals, alerts;
    };
    const Case cases[] = {
        {"cancel", std::nullopt, true, 0, 0, 0},
        {"empty answer", QString(), true, 0, 0, 0},
        {"written", target, true, 1, 1, 0},
        {"writer fails", target, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        FakeDesk desk;
        desk.answer = c.answer;
        int runs = 0;
        ExportPanel::save(nullptr, QStringLiteral("Orvalie — Tous les clients — 01-10-2026.csv"), QStringLiteral("csv"),
                          [&](const QString& path) {
                              ++runs;
                              EXPECT_EQ(path, target);
                              return c.writes;
                          });
        EXPECT_EQ(runs, c.runs) << c.name;
        EXPECT_EQ(desk.revealed.size(), c.reveals) << c.name;
        EXPECT_EQ(desk.alerts.size(), c.alerts) << c.name;
        if (c.reveals) {
            EXPECT_EQ(desk.revealed.front(), target);
        }
        if (c.alerts) {
            EXPECT_EQ(desk.alerts.front(), QStringLiteral("L'export n'a pas pu être enregistré."));
        }
        EXPECT_EQ(desk.askedType, QStringLiteral("csv"));
    }
}

TEST(ExportPanel, WritesWholeFilesOrLeavesTheOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.json"));
    ASSERT_TRUE(ExportPanel::writeBytes(path, "first"));
    EXPECT_TRUE(ExportPanel::writeBytes(path, "second, longer"));
    EXPECT_EQ(contents(path), QByteArray("second, longer"));
    // A writer without bytes fails and leaves the file as it was.
    EXPECT_FALSE(ExportPanel::writeBytes(path, QByteArray()));
    EXPECT_EQ(contents(path), QByteArray("second, longer"));
    EXPECT_FALSE(ExportPanel::writeBytes(dir.filePath(QStringLiteral("missing/folder/x.csv")), "x"));
    {
        // A target that cannot be replaced by a file: the alert, nothing revealed.
        FakeDesk desk;
        desk.answer = dir.path();
        ExportPanel::save(nullptr, QStringLiteral("a.json"), QStringLiteral("json"),
                          [](const QString& p) { return ExportPanel::writeBytes(p, "x"); });
        EXPECT_EQ(desk.alerts.size(), 1);
        EXPECT_TRUE(desk.revealed.isEmpty());
    }
    // An unwritable folder: the alert, and the old file whole.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    FakeDesk desk;
    desk.answer = path;
    ExportPanel::save(nullptr, QStringLiteral("a.json"), QStringLiteral("json"),
                      [](const QString& p) { return ExportPanel::writeBytes(p, "third"); });
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (contents(path) == QByteArray("third"))
        GTEST_SKIP() << "running with rights that ignore permissions";
    EXPECT_EQ(desk.alerts.size(), 1);
    EXPECT_TRUE(desk.revealed.isEmpty());
    EXPECT_EQ(contents(path), QByteArray("second, longer"));
}

TEST(ExportPanel, OneFilterForTheExtension) {
    for (const char* type : {"csv", "pdf", "json", "html", "xlsx"}) {
        const QString filter = ExportPanel::filter(QString::fromLatin1(type));
        EXPECT_TRUE(filter.endsWith(QStringLiteral("(*.") + QString::fromLatin1(type) + QLatin1Char(')'))) << type;
    }
    EXPECT_EQ(ExportPanel::filter(QStringLiteral("zzqq")), QStringLiteral("Tous les fichiers (*)"));
    // In the program's language, whatever the system's.
    EXPECT_EQ(ExportPanel::filter(QStringLiteral("csv")), QStringLiteral("Document CSV (*.csv)"));
    EXPECT_EQ(ExportPanel::filter(QStringLiteral("pdf")), QStringLiteral("Document PDF (*.pdf)"));
}
