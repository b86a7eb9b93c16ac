// The check the end-to-end tests make of what a server keeps: a value of the
// data in the clear is found, ten digits that an encoded value happens to hold
// are not.
#include "ClearText.h"

#include <gtest/gtest.h>

TEST(ClearText, AValueIsFoundWhereItStandsNotWhereAnEncodedValueHappensToHoldIt) {
    const QString time = QStringLiteral("1767499000");
    const QString uid = QStringLiteral("3f0c9a1e-7b2d-4c55-9e61-0a8d2b7c4f13");
    struct Case {
        const char* what;
        QByteArray raw;
        QString secret;
        bool found;
    };
    const Case cases[] = {
        {"a time as a JSON number", R"({"start":1767499000,"end":1767499150})", time, true},
        {"a time as a JSON string", R"({"start":"1767499000"})", time, true},
        {"a time with a fraction", R"({"start":1767499000.25})", time, true},
        {"a time inside a readable text", R"({"note":"commencé à 1767499000, fini"})", time, true},
        {"a time glued to words", R"({"note":"Rapport1767499000annuel"})", time, true},
        {"a time as a whole revision", R"({"_rev":"1-1767499000"})", time, true},
        {"a time in a hex id and as a value",
         R"({"_id":"ae9fb4b166ac6cbc6faf1767499000e7c7fd98ecc82feee52f36c82b65230c73","start":1767499000})", time, true},
        {"a title", R"({"title":"Rapport annuel 1367.odt"})", QStringLiteral("Rapport annuel 1367.odt"), true},
        {"a title escaped as JSON writes it", R"({"title":"Devis \"final\".odt"})", QStringLiteral("Devis \"final\".odt"), true},
        {"a note inside a readable text", R"({"text":"Voir : Relecture du contrat, demain"})",
         QStringLiteral("Relecture du contrat"), true},
        {"a one-word name as a value", R"({"color":"lavender"})", QStringLiteral("lavender"), true},
        {"a long one-word title as a value", R"({"title":"RapportAnnuelFinal26"})", QStringLiteral("RapportAnnuelFinal26"), true},
        {"a uid inside a hex run", R"({"_id":"ae9fb4b13f0c9a1e-7b2d-4c55-9e61-0a8d2b7c4f1366ac6cbc"})", uid, true},

        {"ten digits inside a hex document id",
         R"({"_id":"ae9fb4b166ac6cbc6faf1767499000e7c7fd98ecc82feee52f36c82b65230c73"})", time, false},
        {"ten digits opening a revision's hash", R"({"_rev":"3-1767499000de0f3e50a4c5a894464c53"})", time, false},
        {"ten digits inside a base64 blob", R"({"sealed":"ZsKOVIE6b89kbSBH/ZeVBFtW1767499000PNBzDbkAeGZx7tm/ztUJUePBmGHA=="})",
         time, false},
        {"a word inside a base64 blob", R"({"sealed":"ZsKOVIE6b89kbSBH/ZeVlavenderGava9CPNBzDbkAeGZx7tm/ztUJUePBmGHA=="})",
         QStringLiteral("lavender"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearText::foundIn(c.raw, {c.secret}).contains(c.secret), c.found) << c.what;
}
