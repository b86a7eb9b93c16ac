#include "cli/CategoryListing.h"

#include "classification/Catalog.h"
#include "focus/Holidays.h"
#include "storage/Console.h"
#include "storage/Database.h"
#include "storage/Format.h"

#include <memory>

namespace CategoryListing {

int run() {
    const QString path = Database::defaultURL();
    std::unique_ptr<Database> db;
    try {
        db = std::make_unique<Database>(path);
    } catch (const DatabaseError& e) {
        // An empty list with status 0 would pass for an empty catalog.
        Console::err(QStringLiteral("Base %1 non ouverte : %2").arg(path, e.description()));
        return 1;
    }
    const Catalog catalog(db.get());  // seeds an empty catalog, then loads it
    QStringList names;
    for (const Category& c : catalog.categories())
        names << Catalog::displayName(c);
    Console::out(names.join(QStringLiteral(", ")));
    Console::out(QStringLiteral("Devise : ") + Format::currency() + QStringLiteral(" · jours fériés : ") +
                 Holidays::country().label());
    return 0;
}

}
