#pragma once
#include "storage/BillingStatus.h"
#include "storage/Classified.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// The billing marks of activities, and the status of each piece of project
// time. Without a database it is a complete store in memory (demonstration).
//
// Reads throw DatabaseError (after logging it) rather than answer with no marks:
// billed or paid time must never show as to bill because a read failed.
class BillingStore : public QObject {
    Q_OBJECT
public:
    explicit BillingStore(Database* db, QObject* parent = nullptr);

    // The stored marks of those activities.
    BillingMarks rows(const std::vector<std::int64_t>& ids);
    // The status of each item that can have one: none for idle time and time
    // without project; not billable for a project that is not, whatever its mark.
    BillingStatuses statuses(const std::vector<Classified>& items);
    // The invoice numbers on those activities, each once, in the order of the
    // first activity id that bears it.
    QStringList invoices(const std::vector<std::int64_t>& ids);

    // Marks the activities billed or paid in one transaction; marking without an
    // invoice keeps the number already there. False, with nothing changed, for
    // another status, an empty list or a failed write.
    bool mark(const std::vector<std::int64_t>& ids, BillingStatus status, const std::optional<QString>& invoice);
    // Removes the marks (back to the default status) in one transaction.
    bool clear(const std::vector<std::int64_t>& ids);

    // The text of the last failed write; set here, cleared by the owner.
    const std::optional<QString>& writeError() const { return writeError_; }
    void setWriteError(const std::optional<QString>& text);

    // Makes the pages read again (after the sync applied received records).
    void publishChange() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    void writeErrorChanged();

private:
    bool failed(const char* message, const QString& text);

    Database* db_;
    std::optional<QString> writeError_;
    BillingMarks demo_;
};
