#include "sync/CloudSync.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "storage/Database.h"
#include "sync/SyncStore.h"

#include <QCryptographicHash>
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
        setStatus(Status::off());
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

void CloudSync::queuePending() {
    if (!engine_)
        return;
    std::vector<SyncStore::OutboxEntry> outbox;
    try {
        outbox = store_.outbox();
    } catch (const DatabaseError&) {
        return;
    }
    std::set<QString> held;
    for (const Engine::RecordChange& c : engine_->pendingRecordZoneChanges())
        held.insert((c.kind == Engine::RecordChange::Kind::remove ? QStringLiteral("d") : QStringLiteral("s")) + c.id.name);
    std::vector<Engine::RecordChange> changes;
    auto remember = [&] {
        for (const SyncStore::OutboxEntry& entry : outbox) {
            const Engine::RecordID id = recordID(entry.entity, entry.uid);
            if (!entry.uid.isEmpty()) {
                try {
                    store_.rememberRecordName(id.name, entry.entity, entry.uid);
                } catch (const DatabaseError&) {
                }
            }
            const QString key = (entry.deleted ? QStringLiteral("d") : QStringLiteral("s")) + id.name;
            if (held.count(key))
                continue;
            held.insert(key);
            changes.push_back({entry.deleted ? Engine::RecordChange::Kind::remove : Engine::RecordChange::Kind::save, id});
        }
    };
    // One commit for the whole outbox: a first upload queues every row at once.
    try {
        store_.together(remember);
    } catch (const DatabaseError&) {
        changes.clear();
        held.clear();
        for (const Engine::RecordChange& c : engine_->pendingRecordZoneChanges())
            held.insert((c.kind == Engine::RecordChange::Kind::remove ? QStringLiteral("d") : QStringLiteral("s")) + c.id.name);
        remember();
    }
    if (!changes.empty())
        engine_->addPendingRecordZoneChanges(changes);
}

std::map<Engine::RecordID, Engine::Record> CloudSync::records(const std::vector<Engine::RecordID>& ids) {
    std::map<Engine::RecordID, Engine::Record> out;
    for (const Engine::RecordID& id : ids) {
        try {
            const auto found = store_.lookup(id.name);
            if (!found)
                continue;
            const std::optional<SyncEntity> entity = SyncEntity::named(found->first);
            if (!entity)
                continue;
            const std::optional<SyncRecord> row = store_.record(*entity, found->second);
            if (!row)
                continue;
            Engine::Record record{entity->name, id, {}, {}, {}};
            if (const auto system = store_.systemFields(id.name))
                record.systemFields = *system;
            fill(record, *row, *entity);
            inFlight_[id.name] = *row;
            out[id] = record;
        } catch (const DatabaseError&) {
        }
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
    queuePending();
    setStatus(Status::syncing());
    QPointer<CloudSync> self(this);
    Engine::SyncEngine* engine = engine_.get();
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
    engine->fetchChanges([self, engine, done, goesOn](std::optional<Engine::Error> error) {
        if (!goesOn(error))
            return;
        // What the fetch put in the outbox (a deletion to send again) goes in this exchange.
        self->queuePending();
        engine->sendChanges([self, done, goesOn](std::optional<Engine::Error> error) {
            if (!goesOn(error))
                return;
            self->setStatus(Status::upToDate(Clock::shared().now()));
            if (done)
                done();
        });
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
            return error.description();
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
        case Engine::Error::wrongPassphrase: return tr("Phrase de passe incorrecte");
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
                keepAllSystemFields(e.modifications);
                for (const Engine::Record& record : e.modifications)
                    if (auto r = syncRecord(record))
                        received.push_back(std::move(*r));
                for (const Engine::RecordID& id : e.deletions) {
                    try {
                        if (const auto found = store_.lookup(id.name))
                            received.push_back({found->first, found->second, Clock::shared().now(), {}, true});
                    } catch (const DatabaseError&) {
                    }
                }
                applied(store_.receive(received));
            },
            [this](const Engine::SentRecordZoneChanges& e) { sent(e); },
            [this](const Engine::DidFetchChanges&) {
                if (status_.kind == Status::Kind::syncing)
                    setStatus(Status::upToDate(Clock::shared().now()));
            },
            [this](const Engine::DidSendChanges&) {
                if (status_.kind == Status::Kind::syncing)
                    setStatus(Status::upToDate(Clock::shared().now()));
            },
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
    try {
        store_.disable();
    } catch (const DatabaseError&) {
    }
    setStatus(Status::unavailable(
        tr("Compte de synchronisation changé ou déconnecté : la synchronisation a été désactivée.")));
}

void CloudSync::zoneDeleted() {
    stop();
    try {
        store_.disable();
    } catch (const DatabaseError&) {
    }
    try {
        store_.setMeta(QStringLiteral("engine"), std::nullopt);
    } catch (const DatabaseError&) {
    }
    setStatus(Status::off());
}

void CloudSync::sent(const Engine::SentRecordZoneChanges& e) {
    std::vector<SyncRecord> accepted;
    keepAllSystemFields(e.saved);
    for (const Engine::Record& record : e.saved) {
        const auto it = inFlight_.find(record.id.name);
        if (it != inFlight_.end()) {
            accepted.push_back(it->second);
            inFlight_.erase(it);
        }
    }
    for (const Engine::RecordID& id : e.deleted) {
        try {
            if (const auto found = store_.lookup(id.name))
                accepted.push_back({found->first, found->second, 0, {}, true});
        } catch (const DatabaseError&) {
        }
    }
    try {
        store_.markSent(accepted);
    } catch (const DatabaseError&) {
    }
    std::vector<Engine::RecordChange> again;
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
        case Engine::Error::serverRecordChanged: {
            if (const auto& server = failed.error.serverRecord) {
                keepSystemFields(store_, *server);
                if (auto r = syncRecord(*server))
                    applied(store_.receive({*r}));
            }
            bool pending = false;
            try {
                pending = store_.isPending(name);
            } catch (const DatabaseError&) {
            }
            if (pending)
                again.push_back({Engine::RecordChange::Kind::save, failed.record.id});
            break;
        }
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
    if (!again.empty() && engine_)
        engine_->addPendingRecordZoneChanges(again);
}

const Engine::ZoneID& CloudSync::zoneID() {
    static const Engine::ZoneID zone{QStringLiteral("Orvalie")};
    return zone;
}

Engine::RecordID CloudSync::recordID(const QString& entity, const QString& uid) {
    const QByteArray digest =
        QCryptographicHash::hash((entity + QLatin1Char('/') + uid).toUtf8(), QCryptographicHash::Sha256).toHex();
    return {entity + QLatin1Char('-') + QString::fromLatin1(digest.left(40)), zoneID()};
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

void CloudSync::keepAllSystemFields(const std::vector<Engine::Record>& records) {
    if (records.empty())
        return;
    auto keep = [&] {
        for (const Engine::Record& record : records)
            keepSystemFields(store_, record);
    };
    // One commit per batch rather than one per record.
    try {
        store_.together(keep);
    } catch (const DatabaseError&) {
        keep();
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
