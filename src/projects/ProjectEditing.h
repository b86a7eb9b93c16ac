#pragma once
#include "classification/Rule.h"
#include "storage/Project.h"

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class Catalog;
class ProjectStore;

// The client and project editors apart from their widgets: what can be saved,
// the number fields, and the project's quick rules as a change list.
namespace ProjectEditing {

// A name is needed: spaces and tabs alone do not count. It is stored as typed.
bool canSave(const QString& name);

QString clientTitle(const Client& client);
QString projectTitle(const Project& project);

// What a number field makes of its text: the value to store, or why the text
// is refused, in which case nothing of it is stored.
template <class T>
struct Reading {
    T value{};
    QString refusal{};
    bool refused() const { return !refusal.isEmpty(); }
};
// The fields read their text with TypedNumber in the locale they show their
// numbers in: a comma or a point whatever the locale, and whatever the field
// shows reads back ("1,500" where the locale groups thousands with commas).
// A value is stored as the field shows it, or refused: it is never rounded to
// another one out of sight, nor taken for "no rate" or "no budget".
// The rate field: currency units to cents; empty is 0, as the placeholder
// shows. Refused: a negative amount, a fraction of a cent, cents from 10^15.
Reading<std::int64_t> readRate(const QString& text, const QLocale& locale);
// The budget field: hours to minutes; empty is no budget, as the placeholder
// "Aucun" shows. Refused: 0 or less, hours that showBudget() does not write
// for a whole number of minutes ("1,01": 60,6 minutes), hundredths from 10^15.
Reading<std::optional<std::int64_t>> readBudget(const QString& text, const QLocale& locale);
// The day-length field: finite hours above 0; empty is a new project's 7.
Reading<double> readDayHours(const QString& text, const QLocale& locale);

// The fields show the program's locale (Format::locale()), as every amount.
// With at most `decimals` decimals, trailing zeros dropped.
QString showNumber(double value, int decimals, const QLocale& locale);
// The rate with its two decimals, as an amount is written.
QString showRate(std::int64_t cents, const QLocale& locale);
// Hours with two decimals at most: every whole minute shows apart ("1,33" for 80).
QString showBudget(std::optional<std::int64_t> minutes, const QLocale& locale);
QString showDayHours(double hours, const QLocale& locale);

// " HT / jour" or " HT / heure" after the currency symbol.
QString rateSuffix(Project::RateKind kind);

// The project's rules as the catalog holds them now, in id order; none for a
// project not stored yet.
std::vector<Rule> existingRules(const std::vector<Rule>& catalogRules, std::int64_t projectID);

// The working list of quick rules: the catalog's rules of the project until the
// first change, then the editor's own copy. The ids of the stored rules are
// taken at the first change, so a rule stored for the project afterwards (in
// the full rule editor) is never deleted by this sheet.
class QuickRulesDraft {
public:
    bool changed() const { return rules_.has_value(); }
    std::vector<Rule> current(const std::vector<Rule>& existing) const;
    void write(std::vector<Rule> rules, const std::vector<Rule>& existing);

    struct Plan {
        std::vector<Rule> removals;    // stored rules taken out of the list, in id order
        std::vector<Rule> insertions;  // new rules, in list order, aimed at the project
    };
    // Against the project's rules as they are at save time.
    Plan plan(const std::vector<Rule>& existingNow, std::int64_t projectID) const;

private:
    std::optional<std::vector<Rule>> rules_;
    std::set<std::int64_t> baseIDs_;
};

// Stores the project, deletes the rules taken out of its list and inserts its
// new ones as one transaction: on any failure nothing stays written, the stores
// read their lists again and the reason comes back. `savedID` receives the
// project's id on success.
std::optional<QString> saveProject(ProjectStore& projects, Catalog& catalog, const Project& project,
                                   const QuickRulesDraft& draft, std::int64_t* savedID = nullptr);
std::optional<QString> removeProject(ProjectStore& projects, const Project& project);
std::optional<QString> saveClient(ProjectStore& projects, const Client& client);
std::optional<QString> removeClient(ProjectStore& projects, const Client& client);

}
