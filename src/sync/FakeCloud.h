#pragma once
#include "sync/SyncEngine.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <set>

class FakeEngine;

// A sync server in memory, shared by several computers' engines in tests and
// the self-check. Scriptable: offline, slow sends, refused saves, a zone
// deleted on the server, an account change.
class FakeCloud {
public:
    struct Change {
        std::int64_t seq = 0;
        QString zone;
        QString name;
        bool deleted = false;
        QString origin;
        QString uid;  // of a deleted record, as an engine that carries it would tell
    };

    bool offline = false;
    int sendDelayMs = 0;
    // Refuses the next save of a record name once with this error code.
    std::map<QString, int> refuseNextSave;

    // A second server holding the same records and history, with no engine attached.
    std::unique_ptr<FakeCloud> copy() const;

    bool hasZone(const QString& zone) const { return zones_.count(zone) != 0; }
    std::optional<Engine::Record> record(const QString& zone, const QString& name) const;
    std::size_t recordCount(const QString& zone) const;
    // Everything the server holds, as stored: what an onlooker of the server sees.
    std::vector<Engine::Record> allRecords() const;
    // Changes another client makes straight on the server.
    Engine::Record put(const QString& zone, Engine::Record record, const QString& origin);
    void remove(const QString& zone, const QString& name, const QString& origin);
    void deleteZone(const QString& zone);
    // Every engine of the given account, or all, hears of an account change.
    void changeAccount(Engine::AccountChange::Kind kind);

    // Used by the engines.
    void createZone(const QString& zone) { zones_[zone]; }
    std::vector<Change> changesSince(std::int64_t seq) const;
    std::int64_t lastSeq() const { return seq_; }
    std::int64_t zoneGeneration(const QString& zone) const;
    void attach(FakeEngine* engine) { engines_.insert(engine); }
    void detach(FakeEngine* engine) { engines_.erase(engine); }

private:
    std::map<QString, std::map<QString, Engine::Record>> zones_;
    std::map<QString, std::int64_t> zoneGenerations_;
    std::vector<Change> changes_;
    std::int64_t seq_ = 0;
    std::int64_t tag_ = 0;
    std::set<FakeEngine*> engines_;
};

class FakeEngine : public QObject, public Engine::SyncEngine {
public:
    FakeEngine(FakeCloud& cloud, Engine::Delegate& delegate, const QString& origin, const std::optional<QByteArray>& state);
    ~FakeEngine() override;

    std::vector<Engine::RecordChange> pendingRecordZoneChanges() const override { return pending_; }
    void addPendingRecordZoneChanges(const std::vector<Engine::RecordChange>& changes) override;
    void addPendingZoneSave(const Engine::ZoneID& zone) override;
    void fetchChanges(Engine::Done done) override;
    void sendChanges(Engine::Done done) override;
    void cancel() override;

    bool zoneSavePending() const { return !zoneSaves_.empty(); }
    void accountChanged(Engine::AccountChange::Kind kind);

private:
    void later(int ms, std::function<void()> work, Engine::Done done);
    void saveState();
    QByteArray state() const;

    FakeCloud& cloud_;
    Engine::Delegate& delegate_;
    QString origin_;
    std::vector<Engine::RecordChange> pending_;
    std::set<QString> zoneSaves_;
    std::int64_t seq_ = 0;
    std::map<QString, std::int64_t> seenZones_;
    int generation_ = 0;
};

class FakeProvider : public Engine::Provider {
public:
    FakeProvider(FakeCloud& cloud, const QString& origin) : cloud_(cloud), origin_(origin) {}
    bool entitled = true;
    int enginesMade = 0;
    QPointer<FakeEngine> engine;  // the last one made, while it lives

    bool isEntitled() const override { return entitled; }
    std::unique_ptr<Engine::SyncEngine> makeEngine(const std::optional<QByteArray>& state, Engine::Delegate& delegate) override;
    void deleteZone(const Engine::ZoneID& zone, Engine::Done done) override;

private:
    FakeCloud& cloud_;
    QString origin_;
};
