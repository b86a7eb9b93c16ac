#include "app/Onboarding.h"

#include "app/AppLog.h"
#include "app/ui/Card.h"
#include "app/ui/Fonts.h"
#include "app/ui/IconBadge.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Logo.h"
#include "app/ui/Pill.h"
#include "app/ui/Shapes.h"
#include "app/ui/SheetField.h"
#include "app/ui/SoftButton.h"
#include "app/ui/StatusDot.h"
#include "app/ui/Theme.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "storage/Format.h"
#include "storage/ProjectStore.h"
#include "storage/TypedNumber.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

bool isBlank(QChar c) { return c == QChar('\t') || c.category() == QChar::Separator_Space; }

QString sameForm(const QString& text) { return text.normalized(QString::NormalizationForm_C); }
}

namespace OnboardingLogic {

NavButtons navButtons(int step) {
    NavButtons buttons;
    buttons.back = step >= 1;
    if (step < steps - 1)
        buttons.main = step == 0 ? QCoreApplication::translate("Onboarding", "Commencer") : QCoreApplication::translate("Onboarding", "Continuer");
    else
        buttons.finishing = true;
    return buttons;
}

std::vector<bool> indicator(int step, int count) {
    std::vector<bool> longOnes(std::max(0, count), false);
    if (step >= 0 && step < count)
        longOnes[step] = true;
    return longOnes;
}

int shownStep(int step) { return step >= 0 && step <= 2 ? step : 3; }

QString trimBlanks(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool canCreate(const QString& client, const QString& project) {
    return !trimBlanks(client).isEmpty() && !trimBlanks(project).isEmpty();
}

std::optional<std::int64_t> rateCents(double rate) {
    // Checked before any conversion: a NaN, an infinity or a huge number has no integer value.
    if (!std::isfinite(rate) || rate < 0 || rate > maxDailyRate)
        return std::nullopt;
    return std::int64_t(std::llround(rate * 100.0));
}

std::optional<double> parseRate(const QString& text, QString* refusal) {
    const TypedNumber::Reading r = TypedNumber::read(text);
    if (r.kind == TypedNumber::Reading::Kind::empty)
        return 0.0;
    if (r.kind == TypedNumber::Reading::Kind::number) {
        // Rounded to the cent, "0,125" would be another rate and "0,001" none at all.
        if (r.decimals <= 2)
            return r.value;
        if (refusal)
            *refusal = QCoreApplication::translate("Onboarding", "Le TJM se compte au centime près\u202F: deux décimales au plus.");
        return std::nullopt;
    }
    if (refusal)
        *refusal = r.kind == TypedNumber::Reading::Kind::ambiguous
                       ? TypedNumber::refusal(r.kind)
                       : QCoreApplication::translate("Onboarding", "Le TJM doit être un nombre, par exemple 550.");
    return std::nullopt;
}

Outcome createProject(ProjectStore& projects, const QString& client, const QString& project, double dailyRate) {
    const auto cents = rateCents(dailyRate);
    if (!cents)
        return {false, QCoreApplication::translate("Onboarding", "Le TJM doit être un montant positif, sans lettres, d'au plus 1 000 000 000.")};
    const QString name = trimBlanks(client);
    const QString title = trimBlanks(project);

    // A client of exactly this name is taken as it is; otherwise the new one,
    // the newest of that name once stored.
    auto find = [&]() -> std::optional<std::int64_t> {
        std::optional<std::int64_t> found;
        for (const Client& c : projects.clients())
            if (sameForm(c.name) == sameForm(name) && (!found || c.id > *found))
                found = c.id;
        return found;
    };
    std::optional<std::int64_t> clientID = find();
    if (!clientID) {
        Client fresh;
        fresh.name = name;
        fresh.color = QStringLiteral("vospel");
        if (!projects.save(fresh) || !(clientID = find()))
            return {false, QCoreApplication::translate("Onboarding", "Le client n'a pas pu être enregistré. Réessayez, ou passez cette étape.")};
    }
    Project fresh;
    fresh.clientID = clientID;
    fresh.name = title;
    fresh.color = QStringLiteral("vospel");
    fresh.billable = true;
    fresh.rateKind = Project::RateKind::day;
    fresh.rateCents = *cents;
    fresh.dayHours = 7;
    fresh.rounding = Project::Rounding::none;
    if (projects.save(fresh) == 0)
        return {false, QCoreApplication::translate("Onboarding", "Le projet n'a pas pu être enregistré. Réessayez, ou passez cette étape.")};
    return {true, {}};
}

QString titlesStatus(const Availability& titles, DesktopExtension::State extension) {
    if (titles.available)
        return QCoreApplication::translate("Onboarding", "Titres des fenêtres lisibles");
    if (extension != DesktopExtension::State::notNeeded && extension != DesktopExtension::State::active)
        return DesktopExtension::stateText(extension);
    return QCoreApplication::translate("Onboarding", "Non pris en charge dans cette session");
}

bool offersExtensionInstall(DesktopExtension::State state) {
    return state == DesktopExtension::State::notInstalled || state == DesktopExtension::State::installed;
}

}

SoftButton* extensionInstallButton(DesktopExtension& extension, std::function<void(const QString& error)> done) {
    auto* button = new SoftButton(QCoreApplication::translate("Onboarding", "Installer l'extension GNOME"));
    button->setObjectName(QStringLiteral("installExtension"));
    button->setVisible(OnboardingLogic::offersExtensionInstall(extension.state()));
    QObject::connect(button, &QAbstractButton::clicked, button, [&extension, button, done] {
        QString error;
        if (!extension.install(&error) && error.isEmpty())
            error = QCoreApplication::translate("Onboarding", "raison inconnue");
        button->setVisible(OnboardingLogic::offersExtensionInstall(extension.state()));
        done(error);
    });
    return button;
}

namespace {

// The row of capsules that tells the step.
class StepIndicator final : public QWidget {
public:
    explicit StepIndicator(int step) : step_(step) { setFixedSize(sizeHint()); }
    void setStep(int step) {
        step_ = step;
        update();
    }
    QSize sizeHint() const override { return {22 + 3 * 8 + 3 * 7, 8}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        double x = 0;
        for (bool isLong : OnboardingLogic::indicator(step_)) {
            const double w = isLong ? 22 : 8;
            p.fillPath(Shapes::capsule(QRectF(x, 0, w, 8)),
                       isLong ? Palette::vospel.strong.color() : Theme::border.color());
            x += w + 7;
        }
    }

private:
    int step_;
};

// The card band of the navigation bar.
class NavBar final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Theme::card.color());
    }
};

KitLabel* wrapped(const QString& text, double size, KitLabel::Tone tone = KitLabel::Tone::secondary) {
    auto* label = new KitLabel(text, size, QFont::Normal, tone);
    label->setWordWrap(true);
    return label;
}

QWidget* stepHeader(const QString& symbol, const Accent& accent, const QString& title, const QString& text) {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new IconBadge(symbol, accent, 52), 0, Qt::AlignLeft);
    column->addWidget(new KitLabel(title, 26, QFont::Bold));
    column->addWidget(wrapped(text, 14));
    return header;
}

QWidget* promise(const QString& symbol, const Accent& accent, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new IconBadge(symbol, accent, 30));
    auto* label = new KitLabel(text, 13.5, QFont::Normal);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

QWidget* example(bool with, const QString& text) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(with ? new Pill(QCoreApplication::translate("Onboarding", "Avec"), Palette::green) : new Pill(QCoreApplication::translate("Onboarding", "Sans"), Palette::lavender));
    layout->addWidget(new KitLabel(text, 13, QFont::Normal), 1);
    return row;
}

QWidget* column(std::initializer_list<QWidget*> items, int spacing) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(48, 44, 48, 0);
    layout->setSpacing(spacing);
    for (QWidget* item : items)
        layout->addWidget(item);
    layout->addStretch(1);
    return page;
}

}

OnboardingView::OnboardingView(ProjectStore& projects, int step, std::function<void()> onFinish, TitlesProbe probe,
                               QWidget* parent)
    : QWidget(parent), projects_(projects), step_(step), onFinish_(std::move(onFinish)), probe_(std::move(probe)) {
    setFixedSize(width, height);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* area = new QWidget;
    pages_ = new QStackedLayout(area);
    pages_->addWidget(welcome());
    pages_->addWidget(titles());
    pages_->addWidget(sites());
    pages_->addWidget(firstProject());
    // On a screen smaller than the window the steps scroll; the buttons below stay in sight.
    auto* steps = new QScrollArea;
    steps->setFrameShape(QFrame::NoFrame);
    steps->setWidgetResizable(true);
    steps->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    steps->setWidget(area);
    root->addWidget(steps, 1);

    auto* nav = new NavBar;
    auto* bar = new QHBoxLayout(nav);
    bar->setContentsMargins(32, 22, 32, 22);
    indicator_ = new StepIndicator(step_);
    bar->addWidget(indicator_);
    bar->addStretch(1);
    back_ = new SoftButton(QCoreApplication::translate("Onboarding", "Retour"));
    next_ = new SoftButton(QString(), true);
    later_ = new SoftButton(QCoreApplication::translate("Onboarding", "Plus tard"));
    create_ = new SoftButton(QCoreApplication::translate("Onboarding", "Créer et commencer"), true);
    for (SoftButton* b : {back_, later_, next_, create_})
        bar->addWidget(b);
    root->addWidget(nav);

    connect(back_, &QAbstractButton::clicked, this, [this] { setStep(step_ - 1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { setStep(step_ + 1); });
    connect(later_, &QAbstractButton::clicked, this, &OnboardingView::later);
    connect(create_, &QAbstractButton::clicked, this, &OnboardingView::createAndStart);
    // Return runs the main action of the step.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (OnboardingLogic::navButtons(step_).finishing)
                createAndStart();
            else
                setStep(step_ + 1);
        });
    }

    poll_ = new QTimer(this);
    poll_->setInterval(1000);
    connect(poll_, &QTimer::timeout, this, &OnboardingView::refreshTitles);
    poll_->start();
    refreshTitles();
    refreshNav();
}

QWidget* OnboardingView::welcome() {
    auto* title = new KitLabel(QCoreApplication::translate("Onboarding", "Suivez votre temps.\nGardez vos données."), 30, QFont::Bold);
    auto* intro = wrapped(QCoreApplication::translate("Onboarding", "Orvalie note automatiquement sur quoi vous travaillez, pour savoir où passe votre "
                             "journée et facturer juste."),
                          14);
    auto* texts = new QWidget;
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(8);
    textLayout->addWidget(title);
    textLayout->addWidget(intro);
    auto* promises = new QWidget;
    auto* list = new QVBoxLayout(promises);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(11);
    list->addWidget(promise(QStringLiteral("lock.laptopcomputer"), Palette::green,
                            QCoreApplication::translate("Onboarding", "Tout reste sur cet ordinateur : aucun compte, aucun serveur.")));
    list->addWidget(promise(QStringLiteral("camera.metering.none"), Palette::lavender,
                            QCoreApplication::translate("Onboarding", "Jamais de captures d'écran ni de frappes au clavier.")));
    list->addWidget(promise(QStringLiteral("person.crop.circle.badge.checkmark"), Palette::teal,
                            QCoreApplication::translate("Onboarding", "Un outil pour suivre votre propre temps, pas pour surveiller quelqu'un.")));
    list->addWidget(promise(QStringLiteral("trash"), Palette::peach,
                            QCoreApplication::translate("Onboarding", "Vous pouvez tout exporter ou tout effacer, à tout moment.")));
    auto* logo = new LogoView(72, false);
    return column({logo, texts, promises}, 22);
}

QWidget* OnboardingView::titles() {
    auto* header = stepHeader(QStringLiteral("macwindow"), Palette::teal, QCoreApplication::translate("Onboarding", "Le titre des fenêtres"),
                              QCoreApplication::translate("Onboarding", "Orvalie lit le titre de la fenêtre active : « Devis Karvel.pdf » plutôt que "
                                 "seulement « Visionneuse de documents ». C'est ce qui permet de classer le temps "
                                 "par client."));
    auto* card = new Card(22, false);
    card->contentLayout()->setSpacing(12);
    const QString duration = Format::duration(6000);
    card->contentLayout()->addWidget(example(false, QStringLiteral("Code · ") + duration));
    card->contentLayout()->addWidget(
        example(true, QStringLiteral("Code · Karvel — Refonte — HomeView.tsx · ") + duration));
    auto* status = new QWidget;
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    titlesDot_ = new StatusDot(std::nullopt, QString());
    row->addWidget(titlesDot_);
    row->addStretch(1);
    install_ = extensionInstallButton(Platform::shared().desktopExtension(), [this](const QString& error) {
        installError_ = error;
        refreshTitles();
    });
    row->addWidget(install_);
    titlesNote_ = wrapped(QString(), 12.5);
    return column({header, card, status, titlesNote_}, 20);
}

QWidget* OnboardingView::sites() {
    auto* header = stepHeader(QStringLiteral("globe"), Palette::lavender, QCoreApplication::translate("Onboarding", "Les sites web"),
                              QCoreApplication::translate("Onboarding", "Orvalie lit le site de l'onglet au premier plan de Firefox, dans "
                                 "la session que Firefox enregistre lui-même, une fois cette lecture activée dans "
                                 "Réglages, « Autorisations ». Les autres navigateurs gardent seulement le titre "
                                 "de leur fenêtre, comme toute autre application."));
    auto* card = new Card(22, false);
    card->contentLayout()->addWidget(example(false, QStringLiteral("Firefox")));
    card->contentLayout()->addWidget(
        example(true, QStringLiteral("Devis Karvel — Atelier Karvel — Mozilla Firefox")));
    card->contentLayout()->setSpacing(12);
    auto* note = wrapped(QCoreApplication::translate("Onboarding", "Seul le nom du site est gardé : aucune adresse complète n'est enregistrée, aucune fenêtre privée n'est lue."), 12.5);
    return column({header, card, note}, 20);
}

QWidget* OnboardingView::firstProject() {
    auto* header = stepHeader(QStringLiteral("folder.badge.plus"), Palette::yellow, QCoreApplication::translate("Onboarding", "Votre premier client"),
                              QCoreApplication::translate("Onboarding", "Créez un client et un projet pour voir tout de suite votre temps facturable. "
                                 "Vous en ajouterez d'autres dans « Projets & clients »."));
    auto* card = new Card(22, false);
    card->contentLayout()->setSpacing(14);
    client_ = new QLineEdit;
    client_->setPlaceholderText(QCoreApplication::translate("Onboarding", "Ex. Atelier Karvel"));
    project_ = new QLineEdit;
    project_->setPlaceholderText(QCoreApplication::translate("Onboarding", "Ex. Refonte du site"));
    for (QLineEdit* field : {client_, project_})
        field->setMinimumWidth(320);
    rate_ = new QLineEdit;
    rate_->setPlaceholderText(QStringLiteral("0"));
    rate_->setFixedWidth(100);
    auto* rateRow = new QWidget;
    auto* rateLayout = new QHBoxLayout(rateRow);
    rateLayout->setContentsMargins(0, 0, 0, 0);
    rateLayout->setSpacing(8);
    rateLayout->addWidget(rate_);
    rateLayout->addWidget(new KitLabel(QCoreApplication::translate("Onboarding", "%1 HT / jour (facultatif)").arg(Format::currencySymbol()), 13,
                                       QFont::Normal, KitLabel::Tone::secondary));
    rateLayout->addStretch(1);
    card->contentLayout()->addWidget(new SheetField(QCoreApplication::translate("Onboarding", "Client"), client_));
    card->contentLayout()->addWidget(new SheetField(QCoreApplication::translate("Onboarding", "Projet"), project_));
    card->contentLayout()->addWidget(new SheetField(QCoreApplication::translate("Onboarding", "TJM"), rateRow));
    error_ = wrapped(QString(), 12.5, KitLabel::Tone::primary);
    error_->setColor(Palette::vospel.strong);
    error_->hide();
    for (QLineEdit* field : {client_, project_})
        connect(field, &QLineEdit::textChanged, this, &OnboardingView::refreshNav);
    return column({header, card, error_}, 20);
}

void OnboardingView::setStep(int step) {
    step_ = std::max(0, step);
    refreshNav();
}

void OnboardingView::refreshNav() {
    pages_->setCurrentIndex(OnboardingLogic::shownStep(step_));
    static_cast<StepIndicator*>(indicator_)->setStep(step_);
    const auto buttons = OnboardingLogic::navButtons(step_);
    back_->setVisible(buttons.back);
    next_->setVisible(!buttons.finishing);
    next_->setText(buttons.main);
    later_->setVisible(buttons.finishing);
    create_->setVisible(buttons.finishing);
    const bool can = OnboardingLogic::canCreate(client_->text(), project_->text());
    create_->setEnabled(can);
}

void OnboardingView::refreshTitles() {
    const Availability titles = probe_ ? probe_() : Availability::yes();
    const DesktopExtension::State extension = Platform::shared().desktopExtension().state();
    titlesDot_->setState(titles.available, OnboardingLogic::titlesStatus(titles, extension));
    install_->setVisible(!titles.available && OnboardingLogic::offersExtensionInstall(extension));
    QString note = titles.available
        ? QCoreApplication::translate("Onboarding", "Rien à autoriser : dans cette session, le titre de la fenêtre active se lit "
                                                    "sans permission.")
        : titles.reason;
    if (!installError_.isEmpty())
        note += QLatin1Char('\n') + QCoreApplication::translate("Onboarding", "L'extension n'a pas pu être installée : %1").arg(installError_);
    titlesNote_->setText(note);
}

void OnboardingView::later() { finish(); }

void OnboardingView::createAndStart() {
    if (!OnboardingLogic::canCreate(client_->text(), project_->text()))
        return;
    QString refusal;
    const auto rate = OnboardingLogic::parseRate(rate_->text(), &refusal);
    const auto outcome = rate ? OnboardingLogic::createProject(projects_, client_->text(), project_->text(), *rate)
                              : OnboardingLogic::Outcome{false, refusal};
    if (!outcome.ok) {
        // The step stays open with the reason; nothing is marked as done.
        error_->setText(outcome.error);
        error_->show();
        qCCritical(logApp, "Premier projet non créé : %s", qUtf8Printable(outcome.error));
        return;
    }
    finish();
}

QString OnboardingView::errorText() const { return error_->text(); }

void OnboardingView::setFields(const QString& client, const QString& project, const QString& rate) {
    client_->setText(client);
    project_->setText(project);
    rate_->setText(rate);
}

void OnboardingView::finish() {
    if (finished_)
        return;
    finished_ = true;
    Settings::standard().setValue(QStringLiteral("onboardingDone"), true);
    poll_->stop();
    if (onFinish_)
        onFinish_();
}

void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Theme::window.color());
}
