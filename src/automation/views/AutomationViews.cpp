#include "automation/views/AutomationViews.h"
#include "automation/views/MCPSettingsSection.h"

#include "automation/views/VospelPicker.h"
#include "selfcheck/views/PreviewRenderer.h"

#include <QPainter>
#include <QVBoxLayout>

namespace AutomationViews {
namespace {

// The switcher as it floats over a desktop: a grey-blue backdrop under it.
class Desk final : public QWidget {
public:
    explicit Desk(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(106, 122, 140)); }
};

QWidget* switcher(const ShellServices& services) {
    if (!services.projects || !services.focus)
        return nullptr;
    auto* picker = new VospelPicker(*services.projects, *services.focus, [] {});
    // A picture shows the switcher opened, not the first frame of its entrance.
    picker->showOpened();
    return picker;
}

}

void registerViews() {
    registerAgentCard();
    using Kind = PreviewRenderer::Route::Kind;
    PreviewRenderer::registerView(Kind::switcherSite,
                                  [](const PreviewRenderer::Route&, const ShellServices& s) { return switcher(s); });
    PreviewRenderer::registerView(Kind::switcher, [](const PreviewRenderer::Route&, const ShellServices& s) -> QWidget* {
        QWidget* content = switcher(s);
        return content ? new Desk(content) : nullptr;
    });
}

}
