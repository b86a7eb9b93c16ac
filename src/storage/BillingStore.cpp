#include "storage/BillingStore.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"
#include "storage/IdRuns.h"

#include <QSet>
#include <algorithm>

namespace {

// Spaces and tabs only: a line break inside an invoice number is the user's.
std::optional<QString> cleanInvoice(const std::optional<QString>& invoice) {
    if (!invoice)
        return std::nullopt;
    const QString& text = *invoice;
    qsizetype first = 0;
    qsizetype last = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    return text.mid(first, last - first);
}

}

BillingStore::BillingStore(Database* db, QObject* parent) : QObject(parent), db_(db) {}

void BillingStore::setWriteError(const std::optional<QString>& text) {
    if (writeError_ == text)
        return;
    writeError_ = text;
    Q_EMIT writeErrorChanged();
}

BillingMarks BillingStore::rows(const std::vector<std::int64_t>& ids) {
    BillingMarks marks;
    if (ids.empty())
        return marks;
    const QSet<std::int64_t> wanted(ids.begin(), ids.end());
    if (!db_) {
        for (const auto& [id, mark] : demo_) {
            if (wanted.contains(id))
                marks.emplace(id, mark);
        }
        return marks;
    }
    // A query over each run of near ids, which the primary key serves, then filtered here.
    try {
        for (const auto& [low, high] : idRuns(ids))
            db_->forEachRow(QStringLiteral("SELECT activity_id, status, invoice FROM billing WHERE activity_id BETWEEN ? AND ?"),
                            {SQLValue(low), SQLValue(high)}, [&](const Row& r) {
                                const std::int64_t id = r.int64(0);
                                if (!wanted.contains(id))
                                    return;
                                // Only billed and paid are ever stored; anything else reads as billed.
                                const BillingStatus status =
                                    Billing::statusFromRaw(r.text(1, QString())).value_or(BillingStatus::billed);
                                marks[id] = BillingMark{status, r.text(2)};
                            });
    } catch (const DatabaseError& error) {
        qCCritical(logBilling, "Statuts de facturation illisibles : %s", qUtf8Printable(error.description()));
        throw;
    }
    return marks;
}

BillingStatuses BillingStore::statuses(const std::vector<Classified>& items) {
    std::vector<std::int64_t> ids;
    ids.reserve(items.size());
    for (const Classified& item : items)
        ids.push_back(item.activity.id);
    const BillingMarks marks = rows(ids);

    BillingStatuses result;
    for (const Classified& item : items) {
        if (item.activity.kind == Activity::Kind::idle || !item.project)
            continue;
        BillingStatus status = BillingStatus::toBill;
        if (!item.project->billable) {
            status = BillingStatus::nonBillable;
        } else if (const auto found = marks.find(item.activity.id); found != marks.end()) {
            status = found->second.status;
        }
        result[item.activity.id] = status;
    }
    return result;
}

QStringList BillingStore::invoices(const std::vector<std::int64_t>& ids) {
    QStringList numbers;
    for (const auto& [id, mark] : rows(ids)) {  // by activity id, smallest first
        if (mark.invoice && !mark.invoice->isEmpty() && !numbers.contains(*mark.invoice))
            numbers.append(*mark.invoice);
    }
    return numbers;
}

namespace {
// The log speaks French whatever the interface's language.
const char* logWord(BillingStatus status) {
    switch (status) {
    case BillingStatus::toBill: return "À facturer";
    case BillingStatus::billed: return "Facturé";
    case BillingStatus::paid: return "Payé";
    case BillingStatus::nonBillable: return "Non facturable";
    }
    return "";
}
}

bool BillingStore::failed(const char* message, const QString& text) {
    qCCritical(logBilling, message, qUtf8Printable(text));
    setWriteError(text);
    Q_EMIT changed();
    return false;
}

bool BillingStore::mark(const std::vector<std::int64_t>& ids, BillingStatus status, const std::optional<QString>& invoice) {
    if (status != BillingStatus::billed && status != BillingStatus::paid)
        return false;
    if (ids.empty())
        return false;
    const std::optional<QString> number = cleanInvoice(invoice);
    if (!db_) {
        for (std::int64_t id : ids) {
            std::optional<QString> kept = number;
            if (!kept) {
                if (const auto found = demo_.find(id); found != demo_.end())
                    kept = found->second.invoice;
            }
            demo_[id] = BillingMark{status, kept};
        }
        Q_EMIT changed();
        return true;
    }
    try {
        db_->transaction([&] {
            for (std::int64_t id : ids) {
                db_->run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) VALUES (?, ?, ?, ?)\n"
                                        "ON CONFLICT(activity_id) DO UPDATE SET status = excluded.status,\n"
                                        " invoice = COALESCE(excluded.invoice, billing.invoice), at = excluded.at"),
                         {SQLValue(id), SQLValue(Billing::rawValue(status)), SQLValue::optional(number),
                          SQLValue(Clock::shared().now())});
            }
        });
    } catch (const DatabaseError& error) {
        return failed("Statut impossible à enregistrer : %s", error.description());
    }
    qCInfo(logBilling, "%lld activité(s) passée(s) au statut \"%s\"", static_cast<long long>(ids.size()),
           logWord(status));
    Q_EMIT changed();
    return true;
}

bool BillingStore::clear(const std::vector<std::int64_t>& ids) {
    if (!db_) {
        for (std::int64_t id : ids)
            demo_.erase(id);
        Q_EMIT changed();
        return true;
    }
    try {
        db_->transaction([&] {
            for (std::int64_t id : ids)
                db_->run(QStringLiteral("DELETE FROM billing WHERE activity_id = ?"), {SQLValue(id)});
        });
    } catch (const DatabaseError& error) {
        return failed("Statut impossible à annuler : %s", error.description());
    }
    qCInfo(logBilling, "Statut annulé pour %lld activité(s)", static_cast<long long>(ids.size()));
    Q_EMIT changed();
    return true;
}
