#pragma once
#include "classification/Rule.h"
#include "storage/Activity.h"
#include "storage/BillingStatus.h"
#include "storage/Category.h"
#include "storage/Project.h"

#include <QString>
#include <memory>
#include <vector>

class BillingStore;
class ProgramCalendar;

// The demonstration data the page renderer draws and the day-summary self-check
// reads: a fortnight of history relative to today, the default categories and
// rules, two clients, four projects and some billing marks. Nothing touches disk.
// Names are French, or English when the program runs in English.
namespace PreviewRenderer {

// A demonstration text in the program's language (unchanged in French, and
// unchanged when the English table does not know it).
QString translated(const QString& french);

// Fourteen days up to today, oldest first; weekend days mostly skipped. Ids are
// consecutive from 1. Today's pieces start at 09:02, whatever the current hour.
std::vector<Activity> sampleHistory();
std::vector<Activity> sampleHistory(double now, const ProgramCalendar& calendar);
// The pieces of a fresh history that start today.
std::vector<Activity> sampleDay();

// The sites of the history, each one a default rule sends to its category.
QString codeHostingDomain();  // "Code"
QString videoDomain();        // "Divertissement"
QString adminPortalDomain();  // "Administratif"

// The default categories numbered from 1, and the default rules numbered from 1
// followed by three project rules (900 to 902); computed once per process.
const std::vector<Category>& demoCategories();
const std::vector<Rule>& demoRules();

std::vector<Client> demoClients();
std::vector<Project> demoProjects();

// Marks of the activities started more than 9 days before `now`: paid beyond
// 12 days, billed otherwise, all on one invoice.
BillingMarks demoBillingMarks(const std::vector<Activity>& activities, double now, const ProgramCalendar& calendar);
// A store without database holding those marks for the current moment.
std::unique_ptr<BillingStore> demoBilling(const std::vector<Activity>& activities);

inline const QString demoInvoice = QStringLiteral("F-2026-014");

}
