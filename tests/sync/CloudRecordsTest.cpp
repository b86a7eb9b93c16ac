#include "storage/Database.h"
#include "sync/CloudSync.h"
#include "sync/SyncStore.h"
#include "TempDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const SyncEntity& entity(const char* name) {
    static std::map<QString, SyncEntity> cache;
    const QString key = QString::fromLatin1(name);
    if (!cache.count(key))
        cache.emplace(key, *SyncEntity::named(key));
    return cache.at(key);
}

}  // namespace

TEST(CloudRecords, RecordNamesAreHashedAndStable) {
    const Engine::RecordID id = CloudSync::recordID(QStringLiteral("client"), QStringLiteral("abc"));
    EXPECT_EQ(id.name, QStringLiteral("client-3a1c7ebf8d54738ad84ccf009c9935f949e6dd77"));
    EXPECT_EQ(id.name.size(), 47);
    EXPECT_EQ(id.zone, CloudSync::zoneID());
    EXPECT_EQ(CloudSync::zoneID().name, QStringLiteral("Orvalie"));
    EXPECT_EQ(CloudSync::recordID(QStringLiteral("client"), QStringLiteral("abc")), id);
    // The same uid under two entities: unrelated names.
    const QString other = CloudSync::recordID(QStringLiteral("project"), QStringLiteral("abc")).name;
    EXPECT_EQ(other.left(8), QStringLiteral("project-"));
    EXPECT_NE(other.mid(8), id.name.mid(7));
    // A client's uid is made from its name: the name never shows in the record name.
    EXPECT_FALSE(CloudSync::recordID(QStringLiteral("client"), QStringLiteral("client:durand")).name.contains(QStringLiteral("durand")));
}

TEST(CloudRecords, FillPutsSensitiveColumnsAndReferencesAmongTheEncryptedValues) {
    SyncRecord activity{QStringLiteral("activity"), QStringLiteral("a1"), 1234.5,
                        {{QStringLiteral("title"), SyncValue::text(QStringLiteral("Devis Durand"))},
                         {QStringLiteral("start"), SyncValue::real(100)},
                         {QStringLiteral("url"), SyncValue::null()}},
                        false};
    Engine::Record record{QStringLiteral("activity"), CloudSync::recordID(QStringLiteral("activity"), QStringLiteral("a1")), {}, {}, {}};
    record.encrypted[QStringLiteral("url")] = QStringLiteral("https://ancien");
    CloudSync::fill(record, activity, entity("activity"));
    EXPECT_EQ(record.encrypted.at(QStringLiteral("uid")), Engine::Value(QStringLiteral("a1")));
    EXPECT_EQ(record.encrypted.at(QStringLiteral("title")), Engine::Value(QStringLiteral("Devis Durand")));
    EXPECT_EQ(record.plain.at(QStringLiteral("modified")), Engine::Value(1234.5));
    EXPECT_EQ(record.plain.at(QStringLiteral("start")), Engine::Value(100.0));
    EXPECT_FALSE(record.encrypted.count(QStringLiteral("url")));  // null removes the key
    EXPECT_FALSE(record.plain.count(QStringLiteral("title")));
    EXPECT_FALSE(record.plain.count(QStringLiteral("deleted")));

    // A reference is encrypted even in a table without sensitive columns.
    SyncRecord focus{QStringLiteral("focus_session"), QStringLiteral("f1"), 1,
                     {{QStringLiteral("project_id"), SyncValue::ref(QStringLiteral("project:x"))}}, false};
    Engine::Record r2{QStringLiteral("focus_session"), {}, {}, {}, {}};
    CloudSync::fill(r2, focus, entity("focus_session"));
    EXPECT_EQ(r2.encrypted.at(QStringLiteral("project_id")), Engine::Value(QStringLiteral("project:x")));
    EXPECT_FALSE(r2.plain.count(QStringLiteral("project_id")));
}

TEST(CloudRecords, ARecordReadsBackAsTheSameSyncRecord) {
    for (const SyncEntity& e : SyncEntity::all()) {
        SCOPED_TRACE(e.name.toStdString());
        SyncRecord full{e.name, QStringLiteral("u-") + e.name, 77.25, {}, false};
        int n = 0;
        for (const SyncEntity::Column& c : e.columns) {
            ++n;
            switch (c.kind.type) {
            case SyncEntity::Kind::Type::text: full.fields.emplace(c.name, SyncValue::text(QStringLiteral("t%1").arg(n))); break;
            case SyncEntity::Kind::Type::real: full.fields.emplace(c.name, SyncValue::real(n + 0.5)); break;
            case SyncEntity::Kind::Type::integer: full.fields.emplace(c.name, SyncValue::integer(n)); break;
            case SyncEntity::Kind::Type::ref: full.fields.emplace(c.name, SyncValue::ref(QStringLiteral("r%1").arg(n))); break;
            }
        }
        Engine::Record record{e.name, CloudSync::recordID(e.name, full.uid), {}, {}, {}};
        CloudSync::fill(record, full, e);
        EXPECT_EQ(CloudSync::syncRecord(record), full);

        // Columns left out come back as null.
        SyncRecord partial{e.name, full.uid, 3, {}, false};
        Engine::Record bare{e.name, record.id, {}, {}, {}};
        CloudSync::fill(bare, partial, e);
        const auto back = CloudSync::syncRecord(bare);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->fields.size(), e.columns.size());
        for (const auto& [column, value] : back->fields)
            EXPECT_EQ(value, SyncValue::null()) << column.toStdString();
    }
}

TEST(CloudRecords, ValuesOfAnotherKindAndUnreadableRecords) {
    Engine::Record r{QStringLiteral("project"), CloudSync::recordID(QStringLiteral("project"), QStringLiteral("p")), {}, {}, {}};
    r.encrypted[QStringLiteral("uid")] = QStringLiteral("p");
    r.plain[QStringLiteral("modified")] = std::int64_t(12);
    r.plain[QStringLiteral("rate_cents")] = 2.9;                    // int held as a double
    r.plain[QStringLiteral("rounding")] = 5.0;                       // text holding a number
    r.plain[QStringLiteral("day_hours")] = std::int64_t(7);          // real holding an integer
    r.plain[QStringLiteral("name")] = QStringLiteral("en clair");
    r.encrypted[QStringLiteral("name")] = QStringLiteral("chiffré");  // the encrypted value wins
    r.plain[QStringLiteral("inconnu")] = QStringLiteral("x");
    const auto read = CloudSync::syncRecord(r);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->modified, 12);
    EXPECT_EQ(read->fields.at(QStringLiteral("rate_cents")), SyncValue::integer(2));
    EXPECT_EQ(read->fields.at(QStringLiteral("rounding")), SyncValue::null());
    EXPECT_EQ(read->fields.at(QStringLiteral("day_hours")), SyncValue::real(7));
    EXPECT_EQ(read->fields.at(QStringLiteral("name")), SyncValue::text(QStringLiteral("chiffré")));
    EXPECT_FALSE(read->fields.count(QStringLiteral("inconnu")));
    EXPECT_FALSE(read->deleted);

    struct Case {
        const char* name;
        std::function<void(Engine::Record&)> spoil;
    };
    const Case cases[] = {
        {"unknown type", [](Engine::Record& x) { x.type = QStringLiteral("planet"); }},
        {"no uid", [](Engine::Record& x) { x.encrypted.erase(QStringLiteral("uid")); }},
        {"uid in clear", [](Engine::Record& x) {
             x.encrypted.erase(QStringLiteral("uid"));
             x.plain[QStringLiteral("uid")] = QStringLiteral("p");
         }},
        {"uid not a text", [](Engine::Record& x) { x.encrypted[QStringLiteral("uid")] = 4.0; }},
        {"no modified", [](Engine::Record& x) { x.plain.erase(QStringLiteral("modified")); }},
        {"modified not a number", [](Engine::Record& x) { x.plain[QStringLiteral("modified")] = QStringLiteral("hier"); }},
    };
    for (const Case& c : cases) {
        Engine::Record spoilt = r;
        c.spoil(spoilt);
        EXPECT_FALSE(CloudSync::syncRecord(spoilt)) << c.name;
    }
}

TEST(CloudRecords, SystemFieldsAreKeptUnderTheRecordName) {
    TempDatabase temp;
    SyncStore store(temp.db());
    Engine::Record r{QStringLiteral("planet"), {QStringLiteral("planet-1"), CloudSync::zoneID()}, {}, {}, QByteArray("rev-1\n\0x", 8)};
    r.encrypted[QStringLiteral("uid")] = QStringLiteral("u1");
    CloudSync::keepSystemFields(store, r);  // kept even for a type that is no synced table
    EXPECT_EQ(store.systemFields(QStringLiteral("planet-1")), QByteArray("rev-1\n\0x", 8));
    EXPECT_EQ(store.lookup(QStringLiteral("planet-1")), std::pair(QStringLiteral("planet"), QStringLiteral("u1")));
    r.systemFields = "rev-2";
    CloudSync::keepSystemFields(store, r);
    EXPECT_EQ(store.systemFields(QStringLiteral("planet-1")), QByteArray("rev-2"));
    // Without a usable uid nothing is stored.
    Engine::Record anonymous{QStringLiteral("client"), {QStringLiteral("client-2"), CloudSync::zoneID()}, {}, {}, "rev"};
    CloudSync::keepSystemFields(store, anonymous);
    EXPECT_FALSE(store.lookup(QStringLiteral("client-2")));
}
