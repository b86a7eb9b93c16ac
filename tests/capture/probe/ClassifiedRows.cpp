// Prints each recorded row with the project the rules give it, one line each:
// "application|title|path|domain|project". Usage: orvalie_classified_rows <database>
#include "classification/Catalog.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/ProjectStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <database>\n", argv[0]);
        return 2;
    }
    try {
        Database db(QString::fromLocal8Bit(argv[1]));
        Catalog catalog(&db);
        ProjectStore projects(&db);
        projects.reload();
        ActivityStore store(db);
        const std::vector<Activity> rows = store.activities(0, 4.0e9);
        for (const Classified& c : catalog.classifyOrThrow(rows, projects.projects())) {
            const Activity& a = c.activity;
            std::printf("%s|%s|%s|%s|%s\n", qUtf8Printable(a.appName), qUtf8Printable(a.title.value_or(QString())),
                        qUtf8Printable(a.path.value_or(QString())), qUtf8Printable(a.domain.value_or(QString())),
                        qUtf8Printable(c.project ? c.project->name : QString()));
        }
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(e.description()));
        return 1;
    }
    return 0;
}
