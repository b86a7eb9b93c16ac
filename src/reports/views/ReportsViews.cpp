#include "reports/views/ReportsViews.h"

#include "classification/Workspace.h"
#include "platform/Clock.h"
#include "reports/views/PDFExport.h"
#include "reports/views/RelevePage.h"
#include "reports/views/ReportsPage.h"
#include "app/RootView.h"
#include "selfcheck/views/PreviewRenderer.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"

#include <QPainter>
#include <QWidget>

namespace {

// The first statement page of the current month, for the first client.
class StatementPicture final : public QWidget {
public:
    explicit StatementPicture(const ShellServices& services) {
        setFixedSize(int(RelevePage::width), int(RelevePage::height));
        const ProgramCalendar cal = Format::calendar();
        const double from = cal.startOfMonth(Clock::shared().now());
        const double to = cal.addMonths(from, 1);
        std::optional<Client> client;
        std::vector<Client> clients;
        if (services.projects) {
            clients = services.projects->clients();
            if (!clients.empty())
                client = clients.front();
        }
        const std::vector<Classified> items = services.workspace ? services.workspace->billedIn(from, to)
                                                                 : std::vector<Classified>();
        report_ = Report::build(items, from, to, client, clients);
        page_.report = &report_;
        page_.lines = PDFExport::pages(report_).front();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        page_.draw(p);
    }

private:
    Report report_;
    RelevePage page_;
};

}

namespace ReportsViews {

void registerViews() {
    // A new page, on the statement, each time the page is shown.
    PageFactory::registerPage(Page::reports, [](const ShellServices& services) -> QWidget* {
        return new ReportsPage(services, ReportTemplate::statement);
    });
    PreviewRenderer::registerView(PreviewRenderer::Route::Kind::reports,
                                  [](const PreviewRenderer::Route& route, const ShellServices& services) -> QWidget* {
                                      return new ReportsPage(services, ReportTemplates::fromRaw(route.reportTemplate)
                                                                           .value_or(ReportTemplate::statement));
                                  });
    PreviewRenderer::registerView(PreviewRenderer::Route::Kind::reportsPdf,
                                  [](const PreviewRenderer::Route&, const ShellServices& services) -> QWidget* {
                                      return new StatementPicture(services);
                                  });
}

}
