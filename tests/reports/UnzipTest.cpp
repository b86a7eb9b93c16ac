#include "reports/ReportTable.h"
#include "reports/TableExport.h"
#include "selfcheck/InvoicingCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Unzip, WellFormedXml) {
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"<?xml version=\"1.0\"?>\n", false},  // no element: not a document
        {"<a/>", true},
        {"<a><b></a>", false},
        {"<a>&amp;</a>", true},
        {"<a>&nbsp;</a>", false},
        {"<a/><b/>", false},
    };
    for (const auto& [xml, ok] : cases)
        EXPECT_EQ(Unzip::wellFormed(QByteArray(xml)), ok) << xml;
}

TEST(Unzip, ReadsTheWorkbookItTests) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReportTable table;
    table.title = QStringLiteral("Relevé");
    table.headers = {QStringLiteral("A")};
    const QString path = dir.filePath(QStringLiteral("t.xlsx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TableExport::xlsx(table, DurationStyle::decimal));
    f.close();

    const Unzip::Run test = Unzip::run({QStringLiteral("-tq"), path}, false);
    ASSERT_TRUE(test.started) << test.error.toStdString();
    EXPECT_EQ(test.exitCode, 0);
    const Unzip::Run part = Unzip::run({QStringLiteral("-p"), path, QStringLiteral("[[]Content_Types].xml")}, true);
    EXPECT_TRUE(Unzip::wellFormed(part.output));
    const Unzip::Run missing = Unzip::run({QStringLiteral("-p"), path, QStringLiteral("absent.xml")}, true);
    EXPECT_TRUE(missing.output.isEmpty());
    EXPECT_NE(Unzip::run({QStringLiteral("-tq"), dir.filePath(QStringLiteral("none.xlsx"))}, false).exitCode, 0);
}
