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

// The locale of the number fields: the system's, which tests may replace.
QLocale numberLocale();
void setNumberLocale(const std::optional<QLocale>& locale);

// A number field's text read with the rules of `locale` (the system's, not the
// program's language): none when it is no number.
std::optional<double> readNumber(const QString& text, const QLocale& locale);
// With at most `decimals` decimals, trailing zeros dropped.
QString showNumber(double value, int decimals, const QLocale& locale);

// What a number field makes of its text.
struct Reading {
    enum class Kind { unchanged, value, refused };
    Kind kind = Kind::unchanged;
    std::optional<std::int64_t> value;  // with `value`: the new stored value (none: no budget)
    QString reason{};                   // with `refused`: why, for the user
};
// The rate field: currency units to cents, halves away from zero. Text that is
// no number changes nothing; a negative amount, or one whose cents are not
// finite or outside the 64-bit range, is refused.
Reading readRate(const QString& text, const QLocale& locale);
// The budget field: hours to minutes, halves away from zero. Empty, 0 or less:
// no budget; text that is no number changes nothing; minutes outside the 64-bit
// range are refused.
Reading readBudget(const QString& text, const QLocale& locale);
// The day-length field: hours; text that is no number (or not finite) changes nothing.
std::optional<double> readDayHours(const QString& text, const QLocale& locale);

// The rate with its two decimals, as an amount is written.
QString showRate(std::int64_t cents, const QLocale& locale);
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
