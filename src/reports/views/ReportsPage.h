#pragma once
#include "app/ui/MenuCapsule.h"
#include "reports/ReportsPageModel.h"

#include <QWidget>
#include <memory>

class QDateEdit;
class QLabel;
class QVBoxLayout;
class KitLabel;
class MenuCapsule;
class PageHeader;
class SegmentedControl;
class SoftButton;
struct ShellServices;

// The "Rapports" page: filters, billing bar, figures, holidays and the tables of
// the chosen template. It shows what ReportsPageModel computed and forwards.
class ReportsPage final : public QWidget {
    Q_OBJECT
public:
    ReportsPage(const ShellServices& services, ReportTemplate templ, QWidget* parent = nullptr);
    ~ReportsPage() override;

    ReportsPageModel& model() { return *model_; }

    // The billing actions, as the bar's buttons run them.
    void bill();          // the invoice sheet for the time to bill
    void pay();           // the confirmation, then the mark
    void exportCSV();
    void exportData(const QString& type);
    void exportPDF();

    // Whether the invoice sheet and the confirmation are asked through dialogs
    // (tests answer them directly).
    std::function<std::optional<QString>(const QString& client, const QString& period)> askInvoice;
    std::function<bool()> confirmPaid;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void redraw();
    QWidget* billingBar(const ReportsDrawing& d);
    QWidget* figures(const ReportsDrawing& d);
    QWidget* holidays(const ReportsDrawing& d);
    void exportBytes(const ReportExport& file);
    QList<MenuCapsule::Option> clientOptions();

    ReportsPageModel* model_;
    PageHeader* header_;
    KitLabel* described_;
    SoftButton* describe_;
    MenuCapsule* exportButton_;
    SoftButton* pdf_;
    MenuCapsule* period_;
    QWidget* customDays_;
    QDateEdit* from_;
    QDateEdit* to_;
    MenuCapsule* client_;
    MenuCapsule* template_;
    SegmentedControl* status_;
    SegmentedControl* duration_;
    QWidget* body_ = nullptr;
    // What the body's sections show: a new drawing that shows one alike keeps it.
    struct Shown;
    std::unique_ptr<Shown> shown_;
    QVBoxLayout* layout_;
};

// One text cell of the page's tables, as the tables show it (for tests).
namespace ReportsTables {
// `projectStatuses`: by project id (ReportsPageModel::projectStatuses()).
QWidget* projectTable(const Report& report, const BillingStatuses& projectStatuses);
QWidget* dayTable(const Report& report);
QWidget* genericTable(const ReportTable& table, DurationStyle style);
// Column i drawn as numbers: never the first; not when a body row has text or a date there.
bool numeric(const ReportTable& table, int column);
// The texts a row of `columns` cells shows.
QStringList rowTexts(const std::vector<TableCell>& cells, qsizetype columns, DurationStyle style);
// Whether the tables of `after` would show what those of `before` show: a
// recording tick changes today's figures, seldom the texts they are written as.
bool sameTable(const ReportTable& before, const ReportTable& after, DurationStyle style);
// Whether a long table made by genericTable() shows what `now` would.
bool showsAlike(QWidget* genericTable, const ReportTable& now, DurationStyle style);
bool sameDays(const std::vector<DayTotal>& before, const std::vector<DayTotal>& after);
// Writes `daily`'s last day in place in a day table whose other days show
// alike; false, changing nothing, when others differ.
bool updateDays(QWidget* dayTable, const std::vector<DayTotal>& daily);
}
