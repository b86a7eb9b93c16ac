#include "platform/AppIdentity.h"
#include "platform/linux/AppResolver.h"
#include "platform/linux/DesktopEntries.h"
#include "platform/linux/LinuxAppLocator.h"
#include "platform/linux/LinuxProcessInfo.h"
#include "platform/linux/XdgAutostart.h"
#include "settings/AppNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// XDG_DATA_HOME and XDG_DATA_DIRS pointed at a temporary tree for the test.
class XdgTree : public ::testing::Test {
protected:
    void SetUp() override {
        home = qgetenv("XDG_DATA_HOME");
        dirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath(QStringLiteral("usr")).toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", home);
        qputenv("XDG_DATA_DIRS", dirs);
    }
    QTemporaryDir dir;
    QByteArray home, dirs;
};

}

TEST_F(XdgTree, AppNameReadsTheDesktopEntryInFrenchFirst) {
    write(dir.filePath(QStringLiteral("usr/applications/org.example.Carnet.desktop")),
          "[Desktop Entry]\nType=Application\nName=Notebook\nName[fr]=Carnet\nExec=carnet\n");
    write(dir.filePath(QStringLiteral("home/applications/org.example.Atlas.desktop")),
          "[Desktop Entry]\nType=Application\nName=Atlas\nExec=atlas\n");
    LinuxProcessInfo processes(dir.filePath(QStringLiteral("proc")));
    AppResolver resolver(processes, [] { return DesktopEntries::scan(DesktopEntries::dataDirs(), QLocale(QStringLiteral("fr_FR"))); });
    LinuxAppLocator locator(resolver);
    AppNames names(locator);
    const struct {
        const char* id;
        const char* name;
    } cases[] = {
        {"org.example.Carnet", "Carnet"},   // Name[fr] before Name
        {"org.example.Atlas", "Atlas"},     // the user's own folder
        {"com.apple.mail", "Mail"},         // not installed: the built-in table
        {"org.example.absent", "Absent"},   // the last segment, capitalised
    };
    for (const auto& c : cases)
        EXPECT_EQ(names.name(QString::fromLatin1(c.id)), QString::fromUtf8(c.name)) << c.id;
}

TEST(AutostartEntry, DesktopFileValidateAcceptsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvalie.desktop"));
    for (const QString& program : {QStringLiteral("/usr/bin/orvalie"), QStringLiteral("/home/moi/Mes programmes/orvalie $HOME")}) {
        write(path, XdgAutostart::entryText(program).toUtf8());
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {path});
        ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate (Debian desktop-file-utils) is needed";
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                          << validate.readAllStandardError().toStdString();
    }
}
