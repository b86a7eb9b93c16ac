#include "sync/CloudSync.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"
#include "sync/SyncStore.h"

#include <QJsonDocument>
#include <cmath>
#include <set>

namespace {

const QString uidKey = QStringLiteral("uid");
const QString modifiedKey = QStringLiteral("modified");

std::optional<double> number(const Engine::Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v))
        return double(*i);
    return std::nullopt;
}

const Engine::Value* find(const std::map<QString, Engine::Value>& values, const QString& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

CloudSync* sharedSync = nullptr;

template <class... F>
struct Overload : F... {
    using F::operator()...;
};

}  // namespace

CloudSync::CloudSync(SyncStore& store, Engine::Provider& provider, QObject* parent)
    : QObject(parent), store_(store), provider_(provider) {}

CloudSync::~CloudSync() {
    if (sharedSync == this)
        sharedSync = nullptr;
}

CloudSync* CloudSync::shared() { return sharedSync; }
void CloudSync::setShared(CloudSync* sync) { sharedSync = sync; }

bool CloudSync::isOn() { return sharedSync && sharedSync->store().meta(QStringLiteral("enabled")) == QStringLiteral("1"); }

void CloudSync::setStatus(const Status& status) {
    if (status_ == status)
        return;
    status_ = status;
    emit statusChanged();
}

void CloudSync::applied(std::int64_t written) {
    if (written < 1)
        return;
    otherDevices_ = store_.otherDeviceCount();
    if (onApplied_)
        onApplied_();
}

void CloudSync::start() {
    if (store_.meta(QStringLiteral("enabled")) != QStringLiteral("1")) {
        stop();
        setStatus(Status::off(stoppedText(store_.meta(QStringLiteral("stopped")).value_or(QString()))));
        return;
    }
    if (!provider_.isEntitled()) {
        setStatus(Status::unavailable(tr("Choisissez d'abord un serveur de synchronisation.")));
        return;
    }
    if (engine_)
        return;
    otherDevices_ = store_.otherDeviceCount();
    applied(store_.receive({}));

    auto savedState = [this]() -> std::optional<QByteArray> {
        const std::optional<QString> text = store_.meta(QStringLiteral("engine"));
        if (!text)
            return std::nullopt;
        const auto bytes = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        QJsonParseError error;
        QJsonDocument::fromJson(*bytes, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return *bytes;
    };
    const std::optional<QByteArray> state = savedState();
    engine_ = provider_.makeEngine(state, *this);
    if (!state)
        engine_->addPendingZoneSave(zoneID());
    queuePending();

    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(60'000);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_.get(), &QTimer::timeout, this, &CloudSync::queuePending);
    timer_->start();

    setStatus(Status::syncing());
    QTimer::singleShot(0, this, [this] { syncNow(); });
}

void CloudSync::stop() {
    timer_.reset();
    exchanging_ = false;
    ++exchange_;
    if (!waiting_.empty())
        QTimer::singleShot(0, this, [waiting = std::exchange(waiting_, {})] {
            for (const auto& done : waiting)
                if (done)
                    done();
        });
    if (engine_) {
        engine_->cancel();
        // Stopping may happen inside one of the engine's own callbacks: it goes once they returned.
        std::shared_ptr<Engine::SyncEngine> retired(std::move(engine_));
        QTimer::singleShot(0, this, [retired] {});
    }
}

void CloudSync::turnOff() {
    stop();
    store_.disable();
    try {
        store_.setMeta(QStringLiteral("engine"), std::nullopt);
    } catch (const DatabaseError&) {
    }
    setStatus(Status::off());
}

void CloudSync::queuePending() { queue(true); }

void CloudSync::queue(bool fromStart) {
    if (!engine_)
        return;
    std::vector<Engine::RecordChange> changes;
    try {
        store_.together([&] { changes = fromOutbox(fromStart, true); });
    } catch (const DatabaseError&) {
        // The record names could not be kept: the changes go to the engine all the same.
        try {
            changes = fromOutbox(fromStart, false);
        } catch (const DatabaseError&) {
            return;
        }
    }
    if (!changes.empty())
        engine_->addPendingRecordZoneChanges(changes);
}

std::vector<Engine::RecordChange> CloudSync::fromOutbox(bool fromStart, bool rememberNames) {
    std::vector<Engine::RecordChange> changes;
    if (!engine_)
        return changes;
    if (fromStart)
        cursor_.reset();
    auto changeKey = [](bool deletion, const QString& name) {
        return (deletion ? QStringLiteral("d") : QStringLiteral("s")) + name;
    };
    const std::vector<Engine::RecordChange> pending = engine_->pendingRecordZoneChanges();
    int room = queueLimit - int(pending.size());
    if (room <= 0)
        return changes;
    std::set<QString> taken;
    for (const Engine::RecordChange& c : pending)
        taken.insert(changeKey(c.kind == Engine::RecordChange::Kind::remove, c.id.name));
    const auto start = cursor_;
    std::vector<SyncStore::Named> names;
    std::vector<QString> recordNames;
    try {
        const auto& all = SyncEntity::all();
        // Parents before the rows that point to them, so that the other computers
        // can write them in the order they arrive.
        for (std::size_t rank = cursor_ ? cursor_->first : 0; rank < all.size() && room > 0; ++rank) {
            std::optional<QString> after = cursor_ && cursor_->first == rank ? std::optional(cursor_->second) : std::nullopt;
            // Page by page from the cursor: no more of the outbox is read than is handed over.
            for (bool more = true; more && room > 0;) {
                const std::vector<SyncStore::OutboxEntry> entries = store_.outboxPage(all[rank].name, after, room);
                more = int(entries.size()) == room;
                for (const SyncStore::OutboxEntry& entry : entries) {
                    cursor_ = std::pair(rank, entry.uid);
                    after = entry.uid;
                    const Engine::RecordID id = recordID(entry.entity, entry.uid);
                    if (!taken.insert(changeKey(entry.deleted, id.name)).second)
                        continue;
                    if (!entry.uid.isEmpty()) {
                        names.push_back({entry.entity, entry.uid, std::nullopt});
                        recordNames.push_back(id.name);
                    }
                    changes.push_back(
                        {entry.deleted ? Engine::RecordChange::Kind::remove : Engine::RecordChange::Kind::save, id});
                    if (--room == 0)
                        break;
                }
            }
        }
        // The names serve later lookups of what the engine asks for.
        if (rememberNames)
            store_.rememberRecordNames(names, recordNames);
    } catch (const DatabaseError&) {
        cursor_ = start;
        throw;
    }
    return changes;
}

void CloudSync::readRecords(SyncStore& store, const std::vector<Engine::RecordID>& ids, Read& read) {
    const std::map<Engine::RecordID, SyncStore::Named> pending = stillPending(store, ids, false);
    // The rows of each entity in one reading.
    std::map<QString, std::vector<QString>> uids;
    for (const auto& [id, named] : pending)
        uids[named.entity].push_back(named.uid);
    std::map<QString, std::map<QString, SyncRecord>> rows;
    for (const auto& [entity, list] : uids)
        if (const std::optional<SyncEntity> e = SyncEntity::named(entity))
            rows[entity] = store.records(*e, list);
    for (const auto& [id, named] : pending) {
        const std::optional<SyncEntity> entity = SyncEntity::named(named.entity);
        if (!entity)
            continue;
        const auto row = rows[entity->name].find(named.uid);
        if (row == rows[entity->name].end()) {
            read.vanished.push_back({entity->name, named.uid});
            continue;
        }
        Engine::Record record{entity->name, id, {}, {}, named.system.value_or(QByteArray())};
        fill(record, row->second, *entity);
        read.rows[id.name] = row->second;
        read.records[id] = std::move(record);
    }
}

void CloudSync::accept(Read& read) {
    // Gone with a received deletion: nothing will ever be sent for them.
    for (const auto& [entity, uid] : read.vanished) {
        try {
            store_.forgetVanishedSave(entity, uid);
        } catch (const DatabaseError&) {
        }
    }
    for (auto& [name, row] : read.rows)
        inFlight_[name] = std::move(row);
}

std::map<Engine::RecordID, Engine::Record> CloudSync::records(const std::vector<Engine::RecordID>& ids) {
    Read read;
    try {
        readRecords(store_, ids, read);
    } catch (const DatabaseError&) {
    }
    accept(read);
    return std::move(read.records);
}

std::map<Engine::RecordID, QString> CloudSync::readDeletions(SyncStore& store, const std::vector<Engine::RecordID>& ids) {
    std::map<Engine::RecordID, QString> out;
    for (const auto& [id, named] : stillPending(store, ids, true))
        out[id] = named.uid;
    return out;
}

std::map<Engine::RecordID, QString> CloudSync::deletions(const std::vector<Engine::RecordID>& ids) {
    try {
        return readDeletions(store_, ids);
    } catch (const DatabaseError&) {
        return {};
    }
}

Engine::Delegate::BatchReader CloudSync::batchReader() {
    if (!store_.onDisk())
        return {};
    const QString path = store_.databasePath();
    QPointer<CloudSync> self(this);
    // Only the path and static code cross to the worker; the driver is touched back on the main thread.
    return [path, self](const std::vector<Engine::RecordID>& saves,
                        const std::vector<Engine::RecordID>& deletions) -> std::optional<Engine::BatchContent> {
        try {
            Database db(path, Database::ReadOnly{});
            SyncStore store(db);
            auto read = std::make_shared<Read>();
            if (!saves.empty())
                readRecords(store, saves, *read);
            Engine::BatchContent content;
            if (!deletions.empty())
                content.deletions = readDeletions(store, deletions);
            content.records = std::move(read->records);
            content.accept = [self, read] {
                if (self)
                    self->accept(*read);
            };
            return content;
        } catch (const DatabaseError&) {
            return std::nullopt;
        }
    };
}

std::map<Engine::RecordID, SyncStore::Named> CloudSync::stillPending(SyncStore& store, const std::vector<Engine::RecordID>& ids,
                                                                     bool deletion) {
    std::vector<QString> names;
    for (const Engine::RecordID& id : ids)
        names.push_back(id.name);
    const std::map<QString, SyncStore::Named> found = store.lookup(names);
    std::map<QString, std::vector<QString>> uids;
    for (const auto& [name, named] : found)
        uids[named.entity].push_back(named.uid);
    std::map<QString, std::map<QString, bool>> kinds;
    for (const auto& [entity, list] : uids)
        kinds[entity] = store.outboxKinds(entity, list);
    // A change the engine still holds whose entry went (a received version took its
    // place) or changed kind since it was handed over is not sent.
    std::map<Engine::RecordID, SyncStore::Named> out;
    for (const Engine::RecordID& id : ids) {
        const auto named = found.find(id.name);
        if (named == found.end())
            continue;
        const auto& entityKinds = kinds[named->second.entity];
        const auto kind = entityKinds.find(named->second.uid);
        if (kind != entityKinds.end() && kind->second == deletion)
            out.emplace(id, named->second);
    }
    return out;
}

void CloudSync::changesWaiting() {
    // An exchange under way fetches them anyway.
    if (engine_ && status_.kind != Status::Kind::syncing)
        syncNow();
}

void CloudSync::syncNow(std::function<void()> done) {
    if (!engine_) {
        if (done)
            done();
        return;
    }
    // Two exchanges at once would share the engine's position and batches.
    if (exchanging_) {
        waiting_.push_back(std::move(done));
        return;
    }
    queuePending();
    setStatus(Status::syncing());
    QPointer<CloudSync> self(this);
    Engine::SyncEngine* engine = engine_.get();
    exchanging_ = true;
    done = [self, exchange = ++exchange_, done = std::move(done)] {
        if (self)
            self->exchangeEnded(exchange, done);
        else if (done)
            done();
    };
    // Altered documents on the server are not applied; the rest of the exchange goes on,
    // and the exchange still ends as a failure that says so.
    auto altered = std::make_shared<std::optional<Engine::Error>>();
    // Answers a step of the exchange: true when the exchange goes on.
    auto goesOn = [self, engine, done](const std::optional<Engine::Error>& error) {
        if (!self || self->engine_.get() != engine) {
            // The engine stopped meanwhile: nothing more to do with it.
        } else if (error) {
            qCCritical(logSync, "Synchro impossible : %s", qUtf8Printable(error->description));
            self->setStatus(Status::failed(message(*error)));
        } else {
            return true;
        }
        if (done)
            done();
        return false;
    };
    engine->fetchChanges([self, engine, done, goesOn, altered](std::optional<Engine::Error> error) {
        if (error && error->code == Engine::Error::alteredData && error->fromEngine)
            altered->swap(error);
        if (!goesOn(error))
            return;
        // What the fetch put in the outbox (a deletion to send again) goes in this exchange.
        self->queuePending();
        self->send(engine, done, goesOn, altered, false);
    });
}

void CloudSync::send(Engine::SyncEngine* engine, std::function<void()> done, GoesOn goesOn,
                     std::shared_ptr<std::optional<Engine::Error>> altered, bool restarted) {
    // Not "À jour" before the send is answered: a first upload takes minutes or hours.
    setStatus(Status::sending(store_.pendingCount()));
    const std::int64_t takenBefore = taken_;
    QPointer<CloudSync> self(this);
    engine->sendChanges([self, engine, done, goesOn, altered, restarted, takenBefore](std::optional<Engine::Error> error) {
        if (!goesOn(error))
            return;
        // An engine may send part of what it holds at a time; rows changed while their
        // batch was on the way go once more. Never again when the server took nothing.
        if (self->taken_ > takenBefore && self->store_.pendingCount() > 0) {
            if (!engine->pendingRecordZoneChanges().empty()) {
                self->send(engine, done, goesOn, altered, restarted);
                return;
            }
            if (!restarted) {
                self->queuePending();
                self->send(engine, done, goesOn, altered, true);
                return;
            }
        }
        if (*altered) {
            goesOn(*altered);
            return;
        }
        self->setStatus(Status::upToDate(Clock::shared().now()));
        if (done)
            done();
    });
}

void CloudSync::exchangeEnded(quint64 exchange, const std::function<void()>& done) {
    if (!exchanging_ || exchange != exchange_) {
        // The engine stopped meanwhile; stop() answered who waited.
        if (done)
            done();
        return;
    }
    exchanging_ = false;
    std::vector<std::function<void()>> waiting = std::exchange(waiting_, {});
    QPointer<CloudSync> self(this);
    if (done)
        done();
    if (waiting.empty())
        return;
    if (!self) {
        for (const auto& d : waiting)
            if (d)
                d();
        return;
    }
    // What changed while the first ran goes out in the next.
    syncNow([waiting = std::move(waiting)] {
        for (const auto& d : waiting)
            if (d)
                d();
    });
}

void CloudSync::flush(double timeout, std::function<void()> done) {
    if (!engine_) {
        done();
        return;
    }
    queuePending();
    // Whichever comes first, the end of the send or the timeout, answers once.
    auto answered = std::make_shared<bool>(false);
    auto finish = [answered, done = std::move(done)] {
        if (*answered)
            return;
        *answered = true;
        done();
    };
    QTimer::singleShot(int(std::max(0.0, timeout) * 1000), this, finish);
    engine_->sendChanges([finish](std::optional<Engine::Error>) { finish(); });
}

void CloudSync::deleteFromServer(std::function<void(std::optional<QString>)> done) {
    auto off = [this]() -> std::optional<QString> {
        try {
            turnOff();
            return std::nullopt;
        } catch (const DatabaseError& error) {
            qCCritical(logSync, "Synchro : désactivation impossible : %s", qUtf8Printable(error.description()));
            return message(Engine::Error{Engine::Error::general, error.description(), false, std::nullopt});
        }
    };
    if (!provider_.isEntitled()) {
        done(off());
        return;
    }
    QPointer<CloudSync> self(this);
    provider_.deleteZone(zoneID(), [self, off, done](std::optional<Engine::Error> error) {
        if (error) {
            done(message(*error));
            return;
        }
        done(self ? off() : std::nullopt);
    });
}

QString CloudSync::message(const Engine::Error& error) {
    if (error.fromEngine) {
        switch (error.code) {
        case Engine::Error::networkUnavailable:
        case Engine::Error::networkFailure: return tr("Hors ligne : la synchro reprendra toute seule.");
        case Engine::Error::notAuthenticated: return tr("Le serveur de synchronisation a refusé vos identifiants.");
        case Engine::Error::quotaExceeded: return tr("L'espace du serveur de synchronisation est plein.");
        case Engine::Error::wrongPassphrase: return tr("Phrase de passe incorrecte.");
        case Engine::Error::alteredData:
            return tr("Des données du serveur sont illisibles ou modifiées : elles ne sont pas appliquées.");
        case Engine::Error::badAnswer: return tr("Réponse du serveur illisible ou trop volumineuse. Nouvel essai plus tard.");
        default: break;
        }
    }
    return tr("La synchronisation a échoué. Elle sera retentée.");
}

void CloudSync::handle(const Engine::Event& event) {
    std::visit(
        Overload{
            [this](const Engine::StateUpdate& e) {
                try {
                    store_.setMeta(QStringLiteral("engine"), QString::fromLatin1(e.state.toBase64()));
                } catch (const DatabaseError&) {
                }
            },
            [this](const Engine::AccountChange& e) {
                if (e.kind != Engine::AccountChange::Kind::signIn)
                    resetAfterAccountChange();
            },
            [this](const Engine::FetchedDatabaseChanges& e) {
                for (const Engine::ZoneID& zone : e.deletedZones)
                    if (zone == zoneID()) {
                        zoneDeleted();
                        return;
                    }
            },
            [this](const Engine::FetchedRecordZoneChanges& e) {
                std::vector<SyncRecord> received;
                keepAllSystemFields(e.modifications, true);
                for (const Engine::Record& record : e.modifications)
                    if (auto r = syncRecord(record))
                        received.push_back(std::move(*r));
                const double now = Clock::shared().now();
                for (const Engine::Deletion& d : e.deletions) {
                    try {
                        const QString entity = SyncRecord::entityOfName(d.id.name);
                        if (const auto found = store_.lookup(d.id.name))
                            received.push_back({found->first, found->second, now, {}, true});
                        else if (!d.uid.isEmpty() && SyncRecord::recordName(entity, d.uid) == d.id.name)
                            received.push_back({entity, d.uid, now, {}, true});
                        else
                            // Never here and named by its hash only: remembered, so that rows
                            // pointing to it stop waiting and an older save stays out.
                            store_.rememberDeletedName(d.id.name, now);
                    } catch (const DatabaseError&) {
                    }
                }
                applied(store_.receive(received));
            },
            [this](const Engine::SentRecordZoneChanges& e) { sent(e); },
            [this](const Engine::ServerWentBack&) {
                // Every row goes out again; those the server still holds come back as its copies.
                try {
                    store_.queueAgain();
                } catch (const DatabaseError& error) {
                    qCCritical(logSync, "Synchro : renvoi après retour en arrière du serveur impossible : %s",
                               qUtf8Printable(error.description()));
                    return;
                }
                queuePending();
            },
            [this](const Engine::WaitFailed& e) {
                // Shown at once: "À jour" comes back only with the answer of a later exchange.
                // One under way says itself how it ends.
                if (exchanging_)
                    return;
                qCWarning(logSync, "Serveur de synchro sans réponse : %s", qUtf8Printable(e.error.description));
                setStatus(Status::failed(message(e.error)));
            },
            // "À jour" is the exchange's to say once its send is answered: a fetch, or
            // a send with changes left, is only part of it.
            [](const Engine::DidFetchChanges&) {},
            [](const Engine::DidSendChanges&) {},
            [](const Engine::OtherEvent&) {},
        },
        event);
}

void CloudSync::resetAfterAccountChange() {
    // Another account must not receive this computer's data unasked: sync goes
    // off, and the user turns it on again knowing where the data will go.
    stop();
    try {
        store_.setMeta(QStringLiteral("engine"), std::nullopt);
    } catch (const DatabaseError&) {
    }
    stoppedBecause(QStringLiteral("account"));
}

void CloudSync::zoneDeleted() {
    stop();
    try {
        store_.setMeta(QStringLiteral("engine"), std::nullopt);
    } catch (const DatabaseError&) {
    }
    stoppedBecause(QStringLiteral("server-data"));
}

void CloudSync::stoppedBecause(const QString& reason) {
    try {
        store_.disable();
    } catch (const DatabaseError&) {
    }
    try {
        store_.setMeta(QStringLiteral("stopped"), reason);
    } catch (const DatabaseError&) {
    }
    setStatus(Status::off(stoppedText(reason)));
}

QString CloudSync::stoppedText(const QString& reason) {
    if (reason == QLatin1String("account"))
        return tr("Compte de synchronisation changé ou déconnecté : la synchronisation a été désactivée.");
    if (reason == QLatin1String("server-data"))
        return tr("Les données du serveur ont été supprimées ou recréées : la synchronisation a été désactivée sur cet "
                  "ordinateur.");
    return {};
}

void CloudSync::switchAccount() {
    stop();
    inFlight_.clear();
    try {
        store_.setMeta(QStringLiteral("engine"), std::nullopt);
        // The user acted: a reason sync went off by itself is no longer shown.
        store_.setMeta(QStringLiteral("stopped"), std::nullopt);
        if (store_.meta(QStringLiteral("enabled")) == QStringLiteral("1"))
            store_.startAfresh();
    } catch (const DatabaseError& error) {
        qCCritical(logSync, "Synchro : changement de serveur incomplet : %s", qUtf8Printable(error.description()));
    }
    start();
}

void CloudSync::sent(const Engine::SentRecordZoneChanges& e) {
    taken_ += std::int64_t(e.saved.size() + e.deleted.size());
    std::vector<SyncRecord> accepted;
    for (const Engine::Record& record : e.saved) {
        const auto it = inFlight_.find(record.id.name);
        if (it != inFlight_.end()) {
            accepted.push_back(it->second);
            inFlight_.erase(it);
        }
    }
    if (!e.deleted.empty()) {
        try {
            std::vector<QString> names;
            for (const Engine::RecordID& id : e.deleted)
                names.push_back(id.name);
            const std::map<QString, SyncStore::Named> found = store_.lookup(names);
            for (const Engine::RecordID& id : e.deleted)
                if (const auto named = found.find(id.name); named != found.end())
                    accepted.push_back({named->second.entity, named->second.uid, 0, {}, true});
        } catch (const DatabaseError&) {
        }
    }
    // The server's bookkeeping of the batch, the entries it accepted, and the next
    // entries of the outbox that take their place: one commit.
    std::vector<Engine::RecordChange> next;
    try {
        store_.together([&] {
            keepAllSystemFields(e.saved, false);
            store_.clearSent(accepted);
            next = fromOutbox(false, true);
        });
    } catch (const DatabaseError&) {
        next.clear();
        keepAllSystemFields(e.saved, true);
        try {
            store_.markSent(accepted);
        } catch (const DatabaseError&) {
        }
        queue(false);
    }
    std::vector<Engine::RecordChange> again;
    // Saves the server refused for a newer copy: the copies are kept and written
    // together (a whole batch after an answer lost on the way), then what is still
    // newer here goes again.
    std::vector<Engine::Record> serverCopies;
    std::vector<Engine::RecordID> changed;
    for (const Engine::FailedSave& failed : e.failedSaves) {
        const QString name = failed.record.id.name;
        inFlight_.erase(name);
        switch (failed.error.code) {
        case Engine::Error::networkUnavailable:
        case Engine::Error::networkFailure:
        case Engine::Error::serviceUnavailable:
        case Engine::Error::requestRateLimited:
        case Engine::Error::zoneBusy: break;
        case Engine::Error::unknownItem:
            try {
                store_.forgetSystemFields(name);
            } catch (const DatabaseError&) {
            }
            again.push_back({Engine::RecordChange::Kind::save, failed.record.id});
            break;
        case Engine::Error::serverRecordChanged:
            if (const auto& server = failed.error.serverRecord)
                serverCopies.push_back(*server);
            changed.push_back(failed.record.id);
            break;
        case Engine::Error::zoneNotFound:
            if (engine_)
                engine_->addPendingZoneSave(zoneID());
            again.push_back({Engine::RecordChange::Kind::save, failed.record.id});
            break;
        default:
            qCCritical(logSync, "Envoi refusé : %s", qUtf8Printable(failed.error.description));
            break;
        }
    }
    if (!serverCopies.empty()) {
        keepAllSystemFields(serverCopies, true);
        std::vector<SyncRecord> received;
        for (const Engine::Record& server : serverCopies)
            if (auto r = syncRecord(server))
                received.push_back(std::move(*r));
        applied(store_.receive(received));
    }
    for (const Engine::RecordID& id : changed) {
        try {
            if (store_.isPending(id.name))
                again.push_back({Engine::RecordChange::Kind::save, id});
        } catch (const DatabaseError&) {
        }
    }
    if (!again.empty() && engine_)
        engine_->addPendingRecordZoneChanges(again);
    if (!next.empty() && engine_)
        engine_->addPendingRecordZoneChanges(next);
    // The card follows the send as the server takes it.
    if (exchanging_ && status_.kind == Status::Kind::syncing)
        setStatus(Status::sending(store_.pendingCount()));
}

const Engine::ZoneID& CloudSync::zoneID() {
    static const Engine::ZoneID zone{QStringLiteral("Orvalie")};
    return zone;
}

Engine::RecordID CloudSync::recordID(const QString& entity, const QString& uid) {
    return {SyncRecord::recordName(entity, uid), zoneID()};
}

void CloudSync::fill(Engine::Record& record, const SyncRecord& from, const SyncEntity& entity) {
    record.encrypted[uidKey] = from.uid;
    record.plain[modifiedKey] = from.modified;
    for (const auto& [column, value] : from.fields) {
        const bool secret = value.kind() == SyncValue::Case::ref || entity.sensitive.contains(column);
        auto& place = secret ? record.encrypted : record.plain;
        switch (value.kind()) {
        case SyncValue::Case::text:
        case SyncValue::Case::ref: place[column] = value.textValue(); break;
        case SyncValue::Case::real: place[column] = value.realValue(); break;
        case SyncValue::Case::integer: place[column] = value.intValue(); break;
        case SyncValue::Case::null: place.erase(column); break;
        }
    }
}

std::optional<SyncRecord> CloudSync::syncRecord(const Engine::Record& record) {
    const std::optional<SyncEntity> entity = SyncEntity::named(record.type);
    if (!entity)
        return std::nullopt;
    const Engine::Value* uid = find(record.encrypted, uidKey);
    if (!uid || !std::holds_alternative<QString>(*uid))
        return std::nullopt;
    // The name binds the type and the uid: a record filed under another row's name,
    // or relabelled as another type, is none of this program's.
    if (recordID(entity->name, std::get<QString>(*uid)).name != record.id.name)
        return std::nullopt;
    const Engine::Value* modified = find(record.plain, modifiedKey);
    const std::optional<double> when = modified ? number(*modified) : std::nullopt;
    if (!when)
        return std::nullopt;
    SyncRecord out;
    out.entity = entity->name;
    out.uid = std::get<QString>(*uid);
    out.modified = *when;
    for (const SyncEntity::Column& column : entity->columns) {
        const Engine::Value* v = find(record.encrypted, column.name);
        if (!v)
            v = find(record.plain, column.name);
        SyncValue value = SyncValue::null();
        if (v) {
            const auto* text = std::get_if<QString>(v);
            const std::optional<double> n = number(*v);
            switch (column.kind.type) {
            case SyncEntity::Kind::Type::text:
                if (text)
                    value = SyncValue::text(*text);
                break;
            case SyncEntity::Kind::Type::ref:
                if (text)
                    value = SyncValue::ref(*text);
                break;
            case SyncEntity::Kind::Type::real:
                if (n)
                    value = SyncValue::real(*n);
                break;
            case SyncEntity::Kind::Type::integer:
                if (const auto* i = std::get_if<std::int64_t>(v))
                    value = SyncValue::integer(*i);
                else if (n && std::isfinite(*n))
                    value = SyncValue::integer(std::int64_t(std::trunc(*n)));
                break;
            }
        }
        out.fields.emplace(column.name, value);
    }
    return out;
}

void CloudSync::keepAllSystemFields(const std::vector<Engine::Record>& records, bool oneByOneOnFailure) {
    std::vector<SyncStore::Named> kept;
    std::vector<QString> names;
    for (const Engine::Record& record : records) {
        const Engine::Value* uid = find(record.encrypted, uidKey);
        if (uid && std::holds_alternative<QString>(*uid) && !std::get<QString>(*uid).isEmpty()) {
            kept.push_back({record.type, std::get<QString>(*uid), record.systemFields});
            names.push_back(record.id.name);
        }
    }
    if (kept.empty())
        return;
    // A few statements per batch rather than one per record; one by one if they fail.
    try {
        store_.keepSystemFields(kept, names);
    } catch (const DatabaseError&) {
        if (!oneByOneOnFailure)
            throw;
        for (const Engine::Record& record : records)
            keepSystemFields(store_, record);
    }
}

void CloudSync::keepSystemFields(SyncStore& store, const Engine::Record& record) {
    const Engine::Value* uid = find(record.encrypted, uidKey);
    const QString text = uid && std::holds_alternative<QString>(*uid) ? std::get<QString>(*uid) : QString();
    if (text.isEmpty())
        return;
    try {
        store.keepSystemFields(record.id.name, record.type, text, record.systemFields);
    } catch (const DatabaseError&) {
    }
}
