#include "sync/FakeCloud.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

std::unique_ptr<FakeCloud> FakeCloud::copy() const {
    auto out = std::make_unique<FakeCloud>();
    out->offline = offline;
    out->sendDelayMs = sendDelayMs;
    out->refuseNextSave = refuseNextSave;
    out->zones_ = zones_;
    out->zoneGenerations_ = zoneGenerations_;
    out->changes_ = changes_;
    out->seq_ = seq_;
    out->tag_ = tag_;
    return out;
}

std::optional<Engine::Record> FakeCloud::record(const QString& zone, const QString& name) const {
    const auto z = zones_.find(zone);
    if (z == zones_.end())
        return std::nullopt;
    const auto r = z->second.find(name);
    return r == z->second.end() ? std::nullopt : std::optional(r->second);
}

std::size_t FakeCloud::recordCount(const QString& zone) const {
    const auto z = zones_.find(zone);
    return z == zones_.end() ? 0 : z->second.size();
}

std::vector<Engine::Record> FakeCloud::allRecords() const {
    std::vector<Engine::Record> out;
    for (const auto& [zone, records] : zones_)
        for (const auto& [name, record] : records)
            out.push_back(record);
    return out;
}

Engine::Record FakeCloud::put(const QString& zone, Engine::Record record, const QString& origin) {
    record.systemFields = "tag-" + QByteArray::number(++tag_);
    zones_[zone][record.id.name] = record;
    changes_.push_back({++seq_, zone, record.id.name, false, origin, {}});
    return record;
}

void FakeCloud::remove(const QString& zone, const QString& name, const QString& origin) {
    const auto z = zones_.find(zone);
    if (z == zones_.end())
        return;
    const auto found = z->second.find(name);
    if (found == z->second.end())
        return;
    const auto uid = found->second.encrypted.find(QStringLiteral("uid"));
    const QString text = uid != found->second.encrypted.end() && std::holds_alternative<QString>(uid->second)
                             ? std::get<QString>(uid->second)
                             : QString();
    z->second.erase(found);
    changes_.push_back({++seq_, zone, name, true, origin, text});
}

void FakeCloud::deleteZone(const QString& zone) {
    zones_.erase(zone);
    ++zoneGenerations_[zone];
    std::erase_if(changes_, [&](const Change& c) { return c.zone == zone; });
}

void FakeCloud::changeAccount(Engine::AccountChange::Kind kind) {
    const std::set<FakeEngine*> engines = engines_;
    for (FakeEngine* engine : engines)
        if (engines_.count(engine))
            engine->accountChanged(kind);
}

std::vector<FakeCloud::Change> FakeCloud::changesSince(std::int64_t seq) const {
    std::vector<Change> out;
    for (const Change& c : changes_)
        if (c.seq > seq)
            out.push_back(c);
    return out;
}

std::int64_t FakeCloud::zoneGeneration(const QString& zone) const {
    const auto it = zoneGenerations_.find(zone);
    return it == zoneGenerations_.end() ? 0 : it->second;
}

FakeEngine::FakeEngine(FakeCloud& cloud, Engine::Delegate& delegate, const QString& origin,
                       const std::optional<QByteArray>& state)
    : cloud_(cloud), delegate_(delegate), origin_(origin) {
    cloud_.attach(this);
    if (!state)
        return;
    const QJsonObject o = QJsonDocument::fromJson(*state).object();
    seq_ = o.value(QStringLiteral("seq")).toInteger();
    pending_ = Engine::decodeChanges(o.value(QStringLiteral("pending")).toArray());
    const QJsonObject zones = o.value(QStringLiteral("zones")).toObject();
    for (auto it = zones.begin(); it != zones.end(); ++it)
        seenZones_[it.key()] = it.value().toInteger();
}

FakeEngine::~FakeEngine() { cloud_.detach(this); }

QByteArray FakeEngine::state() const {
    const QJsonArray pending = Engine::encode(pending_);
    QJsonObject zones;
    for (const auto& [zone, generation] : seenZones_)
        zones.insert(zone, qint64(generation));
    return QJsonDocument(QJsonObject{{QStringLiteral("seq"), qint64(seq_)}, {QStringLiteral("pending"), pending},
                                     {QStringLiteral("zones"), zones}})
        .toJson(QJsonDocument::Compact);
}

void FakeEngine::saveState() { delegate_.handle(Engine::StateUpdate{state()}); }

void FakeEngine::addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>& changes) {
    for (const Engine::RecordChange& c : changes)
        if (std::find(pending_.begin(), pending_.end(), c) == pending_.end())
            pending_.push_back(c);
}

void FakeEngine::addPendingZoneSave(const Engine::ZoneID& zone) { zoneSaves_.insert(zone.name); }

void FakeEngine::accountChanged(Engine::AccountChange::Kind kind) { delegate_.handle(Engine::AccountChange{kind}); }

void FakeEngine::later(int ms, std::function<void()> work, Engine::Done done) {
    const int generation = generation_;
    QPointer<FakeEngine> self(this);
    // Bound to the engine: a destroyed engine answers nothing more.
    QTimer::singleShot(ms, this, [self, generation, work = std::move(work), done = std::move(done)] {
        if (!self || self->generation_ != generation) {
            if (done)
                done(Engine::Error{Engine::Error::general, QStringLiteral("annulé"), true, std::nullopt});
            return;
        }
        if (self->cloud_.offline) {
            if (done)
                done(Engine::Error{Engine::Error::networkUnavailable, QStringLiteral("hors ligne"), true, std::nullopt});
            return;
        }
        work();
        if (done)
            done(self->generation_ == generation
                     ? std::nullopt
                     : std::optional(Engine::Error{Engine::Error::general, QStringLiteral("annulé"), true, std::nullopt}));
    });
}

void FakeEngine::cancel() { ++generation_; }

void FakeEngine::fetchChanges(Engine::Done done) {
    later(
        0,
        [this] {
            // A zone that the server lost since this engine last saw it was deleted there.
            Engine::FetchedDatabaseChanges database;
            for (auto& [zone, generation] : seenZones_)
                if (cloud_.zoneGeneration(zone) != generation) {
                    database.deletedZones.push_back({zone});
                    generation = cloud_.zoneGeneration(zone);
                }
            if (!database.deletedZones.empty()) {
                const int generation = generation_;
                delegate_.handle(database);
                if (generation != generation_)
                    return;  // stopped by what the event did
            }
            Engine::FetchedRecordZoneChanges fetched;
            std::map<QString, const FakeCloud::Change*> last;  // the latest change of each record
            std::vector<QString> order;
            const std::vector<FakeCloud::Change> changes = cloud_.changesSince(seq_);
            for (const FakeCloud::Change& c : changes) {
                if (c.origin == origin_)
                    continue;
                if (!last.count(c.name))
                    order.push_back(c.name);
                last[c.name] = &c;
            }
            for (const QString& name : order) {
                const FakeCloud::Change& c = *last[name];
                if (c.deleted)
                    fetched.deletions.push_back({Engine::RecordID{name, {c.zone}}, c.uid});
                else if (auto r = cloud_.record(c.zone, name))
                    fetched.modifications.push_back(*r);
            }
            seq_ = cloud_.lastSeq();
            // Also when nothing came: what the driver held back is tried again.
            delegate_.handle(fetched);
            saveState();
            delegate_.handle(Engine::DidFetchChanges{});
        },
        std::move(done));
}

void FakeEngine::sendChanges(Engine::Done done) {
    later(
        cloud_.sendDelayMs,
        [this] {
            for (const QString& zone : zoneSaves_) {
                cloud_.createZone(zone);
                seenZones_[zone] = cloud_.zoneGeneration(zone);
            }
            zoneSaves_.clear();
            if (pending_.empty())
                return;
            const std::vector<Engine::RecordChange> batch = std::exchange(pending_, {});
            std::vector<Engine::RecordID> saves;
            std::vector<Engine::RecordID> deletions;
            for (const Engine::RecordChange& c : batch)
                (c.kind == Engine::RecordChange::Kind::save ? saves : deletions).push_back(c.id);
            const std::map<Engine::RecordID, Engine::Record> records = saves.empty() ? std::map<Engine::RecordID, Engine::Record>{} : delegate_.records(saves);
            const std::map<Engine::RecordID, QString> wanted = deletions.empty() ? std::map<Engine::RecordID, QString>{} : delegate_.deletions(deletions);
            Engine::SentRecordZoneChanges sent;
            for (const Engine::RecordChange& c : batch) {
                const QString zone = c.id.zone.name;
                if (c.kind == Engine::RecordChange::Kind::remove) {
                    if (!wanted.count(c.id))
                        continue;
                    if (!cloud_.hasZone(zone)) {
                        sent.failedDeletes.push_back(c.id);
                        continue;
                    }
                    cloud_.remove(zone, c.id.name, origin_);
                    sent.deleted.push_back(c.id);
                    continue;
                }
                const auto found = records.find(c.id);
                if (found == records.end())
                    continue;
                const Engine::Record& record = found->second;
                auto fail = [&](int code, std::optional<Engine::Record> server = std::nullopt) {
                    sent.failedSaves.push_back({record, Engine::Error{code, QStringLiteral("refusé (%1)").arg(code), true, server}});
                };
                if (const auto refused = cloud_.refuseNextSave.find(c.id.name); refused != cloud_.refuseNextSave.end()) {
                    const int code = refused->second;
                    cloud_.refuseNextSave.erase(refused);
                    fail(code);
                    continue;
                }
                if (!cloud_.hasZone(zone)) {
                    fail(Engine::Error::zoneNotFound);
                    continue;
                }
                const std::optional<Engine::Record> current = cloud_.record(zone, c.id.name);
                if (current && current->systemFields != record.systemFields) {
                    fail(Engine::Error::serverRecordChanged, current);
                    continue;
                }
                if (!current && !record.systemFields.isEmpty()) {
                    fail(Engine::Error::unknownItem);
                    continue;
                }
                sent.saved.push_back(cloud_.put(zone, record, origin_));
            }
            delegate_.handle(sent);
            saveState();
            delegate_.handle(Engine::DidSendChanges{});
        },
        std::move(done));
}

std::unique_ptr<Engine::SyncEngine> FakeProvider::makeEngine(const std::optional<QByteArray>& state,
                                                             Engine::Delegate& delegate) {
    ++enginesMade;
    auto made = std::make_unique<FakeEngine>(cloud_, delegate, origin_, state);
    engine = made.get();
    return made;
}

void FakeProvider::deleteZone(const Engine::ZoneID& zone, Engine::Done done) {
    FakeCloud* cloud = &cloud_;
    QTimer::singleShot(0, [cloud, zone, done = std::move(done)] {
        if (cloud->offline) {
            done(Engine::Error{Engine::Error::networkUnavailable, QStringLiteral("hors ligne"), true, std::nullopt});
            return;
        }
        cloud->deleteZone(zone.name);
        done(std::nullopt);
    });
}
