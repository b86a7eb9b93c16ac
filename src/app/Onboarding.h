#pragma once
#include "platform/Availability.h"
#include "platform/DesktopExtension.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class KitLabel;
class ProjectStore;
class QLineEdit;
class QStackedLayout;
class QTimer;
class SoftButton;
class StatusDot;

// The first-run walk-through's rules, apart from its widgets.
namespace OnboardingLogic {

inline constexpr int steps = 4;
// The largest daily rate accepted, in currency units.
inline constexpr double maxDailyRate = 1e9;

struct NavButtons {
    bool back = false;
    QString main;   // "Commencer" / "Continuer"; empty on the last step
    bool finishing = false;  // "Plus tard" and "Créer et commencer"
    bool operator==(const NavButtons&) const = default;
};
NavButtons navButtons(int step);
// Which capsule is the long one: the current step's.
std::vector<bool> indicator(int step, int count = steps);
// The step shown: 0, 1 and 2 as given, anything else the last one.
int shownStep(int step);

// Blanks trimmed from both ends: space separators and tabs, not line breaks.
QString trimBlanks(const QString& text);
bool canCreate(const QString& client, const QString& project);

// The daily rate in cents, rounded half away from zero; none when it is not a
// finite number from 0 to maxDailyRate.
std::optional<std::int64_t> rateCents(double rate);
// The field's text read as every typed number is (TypedNumber): 0 when empty,
// none when refused (a fraction of a cent too), `refusal` then receiving why.
std::optional<double> parseRate(const QString& text, QString* refusal = nullptr);

struct Outcome {
    bool ok = false;
    QString error;  // shown under the fields when not ok
};
// Creates the client (or takes the one that already has exactly this name) and
// its first project at a day rate. Nothing is written when the rate is refused.
Outcome createProject(ProjectStore& projects, const QString& client, const QString& project, double dailyRate);

// The window-title line of step 1 for what the front-window service says and,
// where the desktop must load Orvalie's extension first, its state.
QString titlesStatus(const Availability& titles,
                     DesktopExtension::State extension = DesktopExtension::State::notNeeded);
// Whether the extension is offered for installation: absent or not enabled.
bool offersExtensionInstall(DesktopExtension::State state);

}

// "Installer l'extension GNOME", shown while it is offered: installs it and
// tells `done` the error (empty when it worked). Used by the first-run window
// and the permissions card.
SoftButton* extensionInstallButton(DesktopExtension& extension, std::function<void(const QString& error)> done);

namespace OnboardingLogic {

}

// The content of the 680 x 560 first-run window: welcome, window titles, web
// sites, first client. Writes `onboardingDone` when the user finishes.
class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    using TitlesProbe = std::function<Availability()>;
    static constexpr int width = 680;
    static constexpr int height = 560;

    OnboardingView(ProjectStore& projects, int step, std::function<void()> onFinish, TitlesProbe probe,
                   QWidget* parent = nullptr);

    void setFinishCallback(std::function<void()> onFinish) { onFinish_ = std::move(onFinish); }
    int step() const { return step_; }
    void setStep(int step);
    // The buttons of the last step.
    void later();
    void createAndStart();
    QString errorText() const;
    void setFields(const QString& client, const QString& project, const QString& rate);
    QSize sizeHint() const override { return {width, height}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* welcome();
    QWidget* titles();
    QWidget* sites();
    QWidget* firstProject();
    void refreshNav();
    void refreshTitles();
    void finish();

    ProjectStore& projects_;
    int step_;
    std::function<void()> onFinish_;
    TitlesProbe probe_;
    QStackedLayout* pages_ = nullptr;
    QWidget* indicator_ = nullptr;
    SoftButton* back_ = nullptr;
    SoftButton* next_ = nullptr;
    SoftButton* later_ = nullptr;
    SoftButton* create_ = nullptr;
    StatusDot* titlesDot_ = nullptr;
    KitLabel* titlesNote_ = nullptr;
    SoftButton* install_ = nullptr;
    QString installError_;
    QLineEdit* client_ = nullptr;
    QLineEdit* project_ = nullptr;
    QLineEdit* rate_ = nullptr;
    KitLabel* error_ = nullptr;
    QTimer* poll_ = nullptr;
    bool finished_ = false;
};
