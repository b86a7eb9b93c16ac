#include "selfcheck/SyncCheck.h"

#include "classification/Catalog.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/DeviceMerge.h"
#include "storage/Format.h"
#include "sync/CloudSync.h"
#include "sync/FakeCloud.h"
#include "sync/SyncStore.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace CommandLineTools {

namespace {

// The self-check's own server: one record per "entity/uid", the latest it saw
// (a tie goes to the record pushed later).
struct RecordCloud {
    std::map<QString, SyncRecord> records;

    void push(SyncStore& store) {
        const std::vector<SyncRecord> pending = store.pending(10000);
        for (const SyncRecord& record : pending) {
            const QString key = record.entity + QLatin1Char('/') + record.uid;
            const auto kept = records.find(key);
            if (record.modified >= (kept == records.end() ? 0 : kept->second.modified))
                records[key] = record;
        }
        // Dropped ones too: the cloud already holds something newer.
        store.markSent(pending);
    }

    std::vector<SyncRecord> all() const {
        std::vector<SyncRecord> out;
        for (const auto& [key, record] : records)
            out.push_back(record);
        return out;
    }
};

// One full pass: every store pushes, then every store applies all the cloud holds.
void sync(RecordCloud& cloud, std::initializer_list<SyncStore*> stores) {
    for (SyncStore* store : stores)
        cloud.push(*store);
    const std::vector<SyncRecord> all = cloud.all();
    for (SyncStore* store : stores)
        store->apply(all);
}

std::int64_t count(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    try {
        const auto rows = db.query(sql, params, [](const Row& r) { return r.isNull(0) ? std::int64_t(-1) : r.int64(0); });
        return rows.empty() ? -1 : rows.front();
    } catch (const DatabaseError&) {
        return -1;
    }
}

std::optional<QString> text(Database& db, const QString& sql, const std::vector<SQLValue>& params = {}) {
    try {
        const auto rows = db.query(sql, params, [](const Row& r) { return r.text(0); });
        return rows.empty() ? std::nullopt : rows.front();
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}

QSet<QString> uids(Database& db, const QString& table) {
    QSet<QString> out;
    // Table names are the program's own.
    for (const QString& uid : db.query(QStringLiteral("SELECT uid FROM ") + table, {},
                                       [](const Row& r) { return r.text(0, QString()); }))
        out.insert(uid);
    return out;
}

void pause15ms() { std::this_thread::sleep_for(std::chrono::microseconds(15000)); }

const double reference = 1800000000;

QStringList minutes(const std::vector<Activity>& activities) {
    QStringList out;
    for (const Activity& a : activities)
        out << a.device.value_or(QString()) + QString::number(std::int64_t(std::trunc((a.start - reference) / 60))) +
                   QLatin1Char('-') + QString::number(std::int64_t(std::trunc((a.end - reference) / 60)));
    return out;
}

Activity activity(double start, double end, const QString& app, Activity::Kind kind = Activity::Kind::app,
                  std::optional<QString> bundleID = std::nullopt, std::optional<QString> title = std::nullopt,
                  std::optional<QString> domain = std::nullopt) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = app;
    a.kind = kind;
    a.bundleID = std::move(bundleID);
    a.title = std::move(title);
    a.domain = std::move(domain);
    return a;
}

// One computer: its database, its seeded catalog and its sync store.
struct Computer {
    std::unique_ptr<Database> db;
    std::unique_ptr<Catalog> catalog;
    std::unique_ptr<SyncStore> store;
    QString device() const { return store->meta(QStringLiteral("device")).value_or(QString()); }
};

class SyncCheck {
public:
    explicit SyncCheck(SelfCheck& c) : c_(c) {}

    void scenarios() {
        a_.db = open(QStringLiteral("a.sqlite"));
        b_.db = open(QStringLiteral("b.sqlite"));
        seed(a_);
        seed(b_);
        a_.store = std::make_unique<SyncStore>(*a_.db);
        b_.store = std::make_unique<SyncStore>(*b_.db);
        firstExchange();
        conflicts();
        newComputer();
    }

    void mapping();

private:
    std::unique_ptr<Database> open(const QString& name) {
        return std::make_unique<Database>(QDir(folder()).filePath(name));
    }
    static void seed(Computer& computer) { computer.catalog = std::make_unique<Catalog>(computer.db.get()); }

    void firstExchange();
    void conflicts();
    void newComputer();

    SelfCheck& c_;
    // Inside the private temporary folder; throws when that cannot be made.
    QString folder() {
        if (folder_.isEmpty())
            folder_ = QDir(SelfCheck::privateFolder())
                          .filePath(QStringLiteral("orvalie-sync-") +
                                    QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        return folder_;
    }
    QString folder_;
    RecordCloud cloud_;
    Computer a_, b_, c3_;
    std::unique_ptr<ActivityStore> activitiesA_, activitiesB_;
    double day_ = 0;
};

void SyncCheck::firstExchange() {
    Database& da = *a_.db;
    Database& db = *b_.db;
    c_.check(QStringLiteral("Chaque ordinateur a son identifiant d'appareil"),
             !a_.device().isEmpty() && a_.device() != b_.device());

    const QSet<QString> categoriesA = uids(da, QStringLiteral("category"));
    const QSet<QString> categoriesB = uids(db, QStringLiteral("category"));
    c_.check(QStringLiteral("Catégories par défaut : même identifiant sur les deux ordinateurs (%1)").arg(categoriesA.size()),
             !categoriesA.isEmpty() && categoriesA == categoriesB);
    c_.check(QStringLiteral("Règles par défaut : même identifiant sur les deux ordinateurs"),
             uids(da, QStringLiteral("rule")) == uids(db, QStringLiteral("rule")));

    da.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Brouillon', 'vospel')"));
    c_.check(QStringLiteral("Synchro désactivée : aucun changement noté"), a_.store->pendingCount() == 0);

    da.run(QStringLiteral("DELETE FROM client WHERE name = 'Brouillon'"));
    a_.store->enable();
    b_.store->enable();
    const std::int64_t categories = count(db, QStringLiteral("SELECT COUNT(*) FROM category"));

    // The deletion made while sync was off is remembered and goes out; the untouched defaults never do.
    const std::vector<SyncStore::OutboxEntry> outbox = a_.store->outbox();
    c_.check(QStringLiteral("Activation : les valeurs par défaut intactes ne partent pas"),
             std::none_of(outbox.begin(), outbox.end(), [](const SyncStore::OutboxEntry& e) {
                 return e.entity == QStringLiteral("category") || e.entity == QStringLiteral("rule") || !e.deleted;
             }));
    c_.check(QStringLiteral("Activation : la suppression faite hors synchro part aussi"),
             outbox == std::vector<SyncStore::OutboxEntry>{
                           {QStringLiteral("client"), QStringLiteral("client:brouillon"), true}});

    day_ = Format::calendar().startOfDay(Clock::shared().now());
    const std::int64_t client = da.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'vospel')"));
    const std::int64_t project = da.run(QStringLiteral("INSERT INTO project (client_id, name) VALUES (?, 'Refonte du site')"), {client});
    activitiesA_ = std::make_unique<ActivityStore>(da);
    activitiesA_->refresh();
    const std::int64_t act = activitiesA_->insert(activity(day_ + 32400, day_ + 36000, QStringLiteral("Xcode"),
                                                           Activity::Kind::app, QStringLiteral("com.apple.dt.Xcode"),
                                                           QStringLiteral("HomeView.txt")));
    da.run(QStringLiteral("INSERT INTO assignment (activity_id, project_id, source, note) "
                          "VALUES (?, ?, 'manual', 'Intégration de l''accueil')"),
           {act, project});
    da.run(QStringLiteral("INSERT INTO billing (activity_id, status, invoice, at) VALUES (?, 'billed', 'F-2026-001', ?)"),
           {act, Clock::shared().now()});

    c_.check(QStringLiteral("L'activité porte l'appareil qui l'a enregistrée"),
             text(da, QStringLiteral("SELECT device FROM activity WHERE id = ?"), {act}) == a_.device());

    pause15ms();
    db.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Atelier Karvel', 'teal')"));
    sync(cloud_, {a_.store.get(), b_.store.get()});

    c_.check(QStringLiteral("Client créé des deux côtés : un seul après synchro"),
             count(da, QStringLiteral("SELECT COUNT(*) FROM client")) == 1 &&
                 count(db, QStringLiteral("SELECT COUNT(*) FROM client")) == 1);
    c_.check(QStringLiteral("Le changement le plus récent gagne (couleur de B)"),
             text(da, QStringLiteral("SELECT color FROM client")) == QStringLiteral("teal") &&
                 text(db, QStringLiteral("SELECT color FROM client")) == QStringLiteral("teal"));
    c_.check(QStringLiteral("Projet reçu et rattaché au bon client"),
             text(db, QStringLiteral("SELECT c.name FROM project p JOIN client c ON c.id = p.client_id "
                                     "WHERE p.name = 'Refonte du site'")) == QStringLiteral("Atelier Karvel"));
    c_.check(QStringLiteral("Activité reçue avec son appareil d'origine"),
             text(db, QStringLiteral("SELECT device FROM activity WHERE title = 'HomeView.txt'")) == a_.device());
    c_.check(QStringLiteral("Note et projet de l'activité reçus"),
             text(db, QStringLiteral("SELECT a.note || ' / ' || p.name FROM assignment a JOIN project p ON p.id = a.project_id")) ==
                 QStringLiteral("Intégration de l'accueil / Refonte du site"));
    c_.check(QStringLiteral("Statut facturé et n° de facture reçus"),
             text(db, QStringLiteral("SELECT status || ' ' || invoice FROM billing")) == QStringLiteral("billed F-2026-001"));
    c_.check(QStringLiteral("Catégories sans doublon"),
             count(db, QStringLiteral("SELECT COUNT(*) FROM category")) == categories &&
                 count(da, QStringLiteral("SELECT COUNT(*) FROM category")) == categories);
    c_.check(QStringLiteral("Rien ne reste en attente après la synchro"),
             a_.store->pendingCount() == 0 && b_.store->pendingCount() == 0);
}

void SyncCheck::conflicts() {
    Database& da = *a_.db;
    Database& db = *b_.db;
    da.run(QStringLiteral("UPDATE project SET name = 'Refonte v2'"));
    pause15ms();
    db.run(QStringLiteral("UPDATE project SET name = 'Refonte v3'"));
    sync(cloud_, {a_.store.get(), b_.store.get()});
    c_.check(QStringLiteral("Conflit : le dernier renommage gagne sur les deux ordinateurs"),
             text(da, QStringLiteral("SELECT name FROM project")) == QStringLiteral("Refonte v3") &&
                 text(db, QStringLiteral("SELECT name FROM project")) == QStringLiteral("Refonte v3"));

    const std::optional<SyncEntity> entity = SyncEntity::named(QStringLiteral("project"));
    const std::optional<QString> uid = text(db, QStringLiteral("SELECT uid FROM project"));
    std::optional<SyncRecord> outdated = entity && uid ? b_.store->record(*entity, *uid) : std::nullopt;
    if (!outdated)
        throw DatabaseError(QStringLiteral("projet introuvable sur l'ordinateur b"));
    outdated->fields.insert_or_assign(QStringLiteral("name"), SyncValue::text(QStringLiteral("Ancien nom")));
    outdated->modified -= 3600;
    b_.store->apply({*outdated});
    c_.check(QStringLiteral("Un changement plus ancien n'écrase pas le plus récent"),
             text(db, QStringLiteral("SELECT name FROM project")) == QStringLiteral("Refonte v3"));

    pause15ms();
    activitiesB_ = std::make_unique<ActivityStore>(db);
    activitiesB_->refresh();
    activitiesB_->insert(activity(day_ + 34200, day_ + 35100, QStringLiteral("Safari"), Activity::Kind::app,
                                  QStringLiteral("com.apple.Safari"), QStringLiteral("Devis"), QStringLiteral("devis.example.fr")));
    activitiesB_->insert(activity(day_ + 35100, day_ + 43200, QStringLiteral("Inactif"), Activity::Kind::idle));
    sync(cloud_, {a_.store.get(), b_.store.get()});
    activitiesA_->refresh();
    activitiesB_->refresh();
    c_.check(QStringLiteral("Deux ordinateurs détectés"), activitiesA_->severalDevices() && activitiesB_->severalDevices());

    const double from = day_ + 28800;
    const double to = day_ + 46800;
    const double secondsA = activitiesA_->activeSeconds(from, to);
    const double secondsB = activitiesB_->activeSeconds(from, to);
    c_.check(QStringLiteral("Heure travaillée sur deux ordinateurs comptée une fois (%1 min)").arg(std::int64_t(secondsA / 60)),
             std::abs(secondsA - 3600) < 1 && std::abs(secondsB - secondsA) < 1);

    std::vector<Activity> list = activitiesA_->activities(from, to);
    if (activitiesA_->severalDevices())
        list = DeviceMerge::resolve(list);
    c_.check(QStringLiteral("Chronologie : l'ordinateur actif l'emporte sur l'inactif"),
             std::none_of(list.begin(), list.end(), [&](const Activity& a) {
                 return a.kind == Activity::Kind::idle && a.start < day_ + 36000;
             }));
    bool overlaps = false;
    for (std::size_t i = 1; i < list.size(); ++i)
        overlaps = overlaps || list[i - 1].end > list[i].start;
    c_.check(QStringLiteral("Chronologie : pas de chevauchement"), !overlaps);
}

void SyncCheck::newComputer() {
    Database& da = *a_.db;
    Database& db = *b_.db;
    da.run(QStringLiteral("UPDATE category SET color = 'green' WHERE name = 'Code'"));
    sync(cloud_, {a_.store.get(), b_.store.get()});

    c3_.db = open(QStringLiteral("c.sqlite"));
    seed(c3_);
    c3_.store = std::make_unique<SyncStore>(*c3_.db);
    Database& dc = *c3_.db;
    c_.check(QStringLiteral("Nouvel ordinateur : valeurs par défaut datées « jamais modifiées »"),
             count(dc, QStringLiteral("SELECT COUNT(*) FROM category WHERE modified != 0")) == 0);
    c3_.store->enable();
    c_.check(QStringLiteral("Nouvel ordinateur : les valeurs par défaut ne partent pas"), c3_.store->pendingCount() == 0);
    sync(cloud_, {c3_.store.get(), a_.store.get(), b_.store.get()});
    c_.check(QStringLiteral("Nouvel ordinateur : la couleur personnalisée gagne partout"),
             text(dc, QStringLiteral("SELECT color FROM category WHERE name = 'Code'")) == QStringLiteral("green") &&
                 text(da, QStringLiteral("SELECT color FROM category WHERE name = 'Code'")) == QStringLiteral("green"));
    const std::int64_t activitiesC = count(dc, QStringLiteral("SELECT COUNT(*) FROM activity"));
    c_.check(QStringLiteral("Nouvel ordinateur : tout l'historique reçu"),
             activitiesC >= 0 && activitiesC == count(da, QStringLiteral("SELECT COUNT(*) FROM activity")));

    da.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Panne', 'vospel')"));
    da.run(QStringLiteral("INSERT INTO client (name, color) VALUES ('Studio Brume', 'teal')"));
    cloud_.push(*a_.store);
    db.execute(QStringLiteral("CREATE TEMP TRIGGER refuse_panne BEFORE INSERT ON client WHEN NEW.name = 'Panne' "
                              "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    b_.store->receive(cloud_.all());
    c_.check(QStringLiteral("Écriture impossible : le changement reçu attend, les autres sont écrits"),
             b_.store->inbox().size() == 1 && count(db, QStringLiteral("SELECT COUNT(*) FROM client WHERE name = 'Panne'")) == 0 &&
                 count(db, QStringLiteral("SELECT COUNT(*) FROM client WHERE name = 'Studio Brume'")) == 1);
    SyncStore restarted(db);
    c_.check(QStringLiteral("Écriture impossible : la file d'attente survit au redémarrage"), restarted.inbox().size() == 1);
    db.execute(QStringLiteral("DROP TRIGGER refuse_panne"));
    b_.store->receive({});
    c_.check(QStringLiteral("Nouvel essai au fetch suivant : le changement est écrit, la file est vide"),
             b_.store->inbox().empty() && count(db, QStringLiteral("SELECT COUNT(*) FROM client WHERE name = 'Panne'")) == 1);

    da.run(QStringLiteral("DELETE FROM project"));
    sync(cloud_, {a_.store.get(), b_.store.get()});
    c_.check(QStringLiteral("Suppression propagée"), count(db, QStringLiteral("SELECT COUNT(*) FROM project")) == 0);
    c_.check(QStringLiteral("Le temps reste, sans projet"),
             count(db, QStringLiteral("SELECT COUNT(*) FROM assignment WHERE project_id IS NULL")) == 1);
    c_.check(QStringLiteral("Ce qui vient d'un autre ordinateur n'est pas renvoyé"),
             b_.store->pendingCount() == 0 && a_.store->pendingCount() == 0);

    b_.store->disable();
    db.run(QStringLiteral("UPDATE client SET color = 'green'"));
    c_.check(QStringLiteral("Synchro désactivée : données gardées, rien noté"),
             count(db, QStringLiteral("SELECT COUNT(*) FROM activity")) == 3 && b_.store->pendingCount() == 0);
}

void SyncCheck::mapping() {
    const QString title = QStringLiteral("Karvel — HomeView.txt");
    SyncRecord sample{QStringLiteral("activity"), QStringLiteral("3f2a"), 1800000000.5, {}, false};
    sample.fields = {
        {QStringLiteral("start"), SyncValue::real(1800000000.0)},
        {QStringLiteral("end"), SyncValue::real(1800003600.0)},
        {QStringLiteral("bundle_id"), SyncValue::text(QStringLiteral("com.apple.dt.Xcode"))},
        {QStringLiteral("app_name"), SyncValue::text(QStringLiteral("Xcode"))},
        {QStringLiteral("title"), SyncValue::text(title)},
        {QStringLiteral("domain"), SyncValue::null()},
        {QStringLiteral("kind"), SyncValue::text(QStringLiteral("app"))},
        {QStringLiteral("path"), SyncValue::null()},
        {QStringLiteral("url"), SyncValue::null()},
        {QStringLiteral("import_batch"), SyncValue::null()},
        {QStringLiteral("device"), SyncValue::text(QStringLiteral("mac-a"))},
    };
    const std::optional<SyncEntity> activityEntity = SyncEntity::named(QStringLiteral("activity"));
    Engine::Record record{QStringLiteral("activity"), CloudSync::recordID(QStringLiteral("activity"), QStringLiteral("3f2a")), {}, {}, {}};
    if (activityEntity)
        CloudSync::fill(record, sample, *activityEntity);
    const auto encryptedTitle = record.encrypted.find(QStringLiteral("title"));
    c_.check(QStringLiteral("Enregistrement : titre de fenêtre chiffré, jamais en clair"),
             !record.plain.count(QStringLiteral("title")) && encryptedTitle != record.encrypted.end() &&
                 encryptedTitle->second == Engine::Value(title));
    c_.check(QStringLiteral("Enregistrement : aller-retour sans perte"), CloudSync::syncRecord(record) == sample);

    const Engine::RecordID client = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:atelier karvel"));
    c_.check(QStringLiteral("Enregistrement : nom d'enregistrement sans le nom du client"),
             !client.name.contains(QStringLiteral("karvel")) &&
                 client == CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:atelier karvel")));

    const SyncRecord projectSample{QStringLiteral("project"), QStringLiteral("p1"), 1.0,
                                   {{QStringLiteral("client_id"), SyncValue::ref(QStringLiteral("client:atelier karvel"))},
                                    {QStringLiteral("name"), SyncValue::text(QStringLiteral("Refonte"))}},
                                   false};
    Engine::Record project{QStringLiteral("project"), CloudSync::recordID(QStringLiteral("project"), QStringLiteral("p1")), {}, {}, {}};
    if (const std::optional<SyncEntity> entity = SyncEntity::named(QStringLiteral("project")))
        CloudSync::fill(project, projectSample, *entity);
    const auto clientRef = project.encrypted.find(QStringLiteral("client_id"));
    c_.check(QStringLiteral("Enregistrement : références et noms chiffrés"),
             !project.plain.count(QStringLiteral("client_id")) && !project.plain.count(QStringLiteral("name")) &&
                 clientRef != project.encrypted.end() &&
                 clientRef->second == Engine::Value(QStringLiteral("client:atelier karvel")));

    // The server's bookkeeping and the engine guard need a store of their own.
    bool kept = false;
    bool guarded = false;
    try {
        Database dd(QDir(folder()).filePath(QStringLiteral("d.sqlite")));
        SyncStore store(dd);
        FakeCloud server;
        server.createZone(CloudSync::zoneID().name);
        const Engine::Record saved = server.put(CloudSync::zoneID().name, record, QStringLiteral("d"));
        CloudSync::keepSystemFields(store, saved);
        kept = !saved.systemFields.isEmpty() && store.systemFields(saved.id.name) == saved.systemFields &&
               store.lookup(saved.id.name) == std::pair(QStringLiteral("activity"), QStringLiteral("3f2a"));

        FakeProvider provider(server, QStringLiteral("d"));
        provider.entitled = false;
        store.enable();
        CloudSync driver(store, provider);
        driver.start();
        const bool offWithout = !driver.isRunning() && provider.enginesMade == 0 &&
                                driver.status().kind == CloudSync::Status::Kind::unavailable;
        provider.entitled = true;
        driver.start();
        guarded = offWithout && driver.isRunning() && provider.enginesMade == 1;
        driver.stop();
    } catch (const DatabaseError&) {
    }
    c_.check(QStringLiteral("Enregistrement : champs système conservés"), kept);
    c_.check(QStringLiteral("Sans serveur choisi : le moteur de synchro ne démarre pas"), guarded);

    struct Case {
        QString label;
        std::vector<std::tuple<QString, Activity::Kind, double, double>> input;
        QStringList expected;  // empty: the count alone is checked
    };
    const auto app = Activity::Kind::app;
    const auto idle = Activity::Kind::idle;
    const std::vector<Case> cases{
        {QStringLiteral("Un seul ordinateur : rien ne change"), {{"A", app, 0, 3600}, {"A", app, 3600, 5400}}, {}},
        {QStringLiteral("Inactif d'un ordinateur, actif sur l'autre : l'actif gagne"),
         {{"A", idle, 0, 3600}, {"B", app, 0, 3600}},
         {QStringLiteral("B0-60")}},
        {QStringLiteral("Passage d'un ordinateur à l'autre : le dernier commencé gagne"),
         {{"A", app, 0, 3600}, {"B", app, 1800, 5400}},
         {QStringLiteral("A0-30"), QStringLiteral("B30-90")}},
        {QStringLiteral("Coup d'œil sur l'autre ordinateur : l'activité reprend après, rien n'est perdu"),
         {{"A", app, 0, 3600}, {"B", app, 1800, 2700}},
         {QStringLiteral("A0-30"), QStringLiteral("B30-45"), QStringLiteral("A45-60")}},
        {QStringLiteral("Inactif coupé autour de l'actif de l'autre ordinateur"),
         {{"A", idle, 0, 3600}, {"B", app, 600, 1200}},
         {QStringLiteral("A0-10"), QStringLiteral("B10-20"), QStringLiteral("A20-60")}},
    };
    for (const Case& merge : cases) {
        std::vector<Activity> input;
        for (const auto& [device, kind, start, end] : merge.input) {
            Activity a = activity(reference + start, reference + end, device, kind);
            a.id = QRandomGenerator::system()->bounded(1, 1000001);
            a.device = device;
            input.push_back(a);
        }
        const std::vector<Activity> merged = DeviceMerge::resolve(input);
        c_.check(merge.label, merge.expected.isEmpty() ? merged.size() == 2 : minutes(merged) == merge.expected);
    }
}

}  // namespace

int testSync() {
    // Nothing here may reach the user's own preferences.
    TemporarySettings settings;
    SelfCheck c;
    SyncCheck run(c);
    try {
        run.scenarios();
    } catch (const std::exception& error) {
        c.check(QStringLiteral("Erreur inattendue : ") + QString::fromUtf8(error.what()), false);
    }
    run.mapping();
    SelfCheck::line(c.failures() == 0 ? QStringLiteral("Synchro : tout est bon.")
                                   : QStringLiteral("Synchro : %1 échec(s).").arg(c.failures()));
    return c.exitStatus();
}

}  // namespace CommandLineTools
