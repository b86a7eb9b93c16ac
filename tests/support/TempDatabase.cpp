#include "TempDatabase.h"

TempDatabase::TempDatabase() : db_(std::make_unique<Database>(path())) {}

Database& TempDatabase::reopen() {
    db_.reset();
    db_ = std::make_unique<Database>(path());
    return *db_;
}
