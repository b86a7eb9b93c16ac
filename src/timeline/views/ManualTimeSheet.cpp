#include "timeline/views/ManualTimeSheet.h"

#include "app/ui/DateField.h"
#include "app/ui/KitLabel.h"
#include "app/ui/Palette.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetField.h"
#include "app/ui/SoftButton.h"
#include "platform/Clock.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"
#include "storage/ProjectStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

ManualTimeSheet::ManualTimeSheet(Workspace& workspace, ProjectStore& projects, double day, QWidget* parent)
    : DaySheet(parent), workspace_(workspace), projects_(projects),
      form_(ManualTimeForm::initial(day, Clock::shared().now())) {
    setFixedWidth(520);
    const ProgramCalendar calendar = Format::calendar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(16);
    column->addWidget(new KitLabel(tr("Ajouter du temps hors ordinateur"), 20, QFont::Bold));
    auto* explanation = new KitLabel(
        tr("Un appel, un rendez-vous, un déplacement chez un client : du temps que Orvalie ne peut pas voir."), 13,
        QFont::Normal, KitLabel::Tone::secondary);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    label_ = new QLineEdit(form_.label);
    label_->setPlaceholderText(tr("Appel client"));
    label_->setMinimumWidth(300);
    column->addWidget(new SheetField(tr("Description"), label_));
    const auto picker = [&](double time) {
        auto* edit = new DateTimeField(calendar.dateTime(time));
        edit->setLocale(Format::locale());
        edit->setDisplayFormat(Format::locale().dateFormat(QLocale::ShortFormat) + QStringLiteral(" HH:mm"));
        edit->setCalendarPopup(true);
        return edit;
    };
    start_ = picker(form_.start);
    end_ = picker(form_.end);
    column->addWidget(new SheetField(tr("Début"), start_));
    column->addWidget(new SheetField(tr("Fin"), end_));
    project_ = new QComboBox;
    fillProjects();
    // Projects added or archived while the sheet is open are listed or dropped at once.
    connect(&projects_, &ProjectStore::projectsChanged, this, &ManualTimeSheet::fillProjects);
    column->addWidget(new SheetField(tr("Projet"), project_));

    error_ = new KitLabel({}, 12, QFont::Medium);
    error_->setColor(Palette::vospel.strong);
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);

    auto* bottom = new QHBoxLayout;
    status_ = new KitLabel({}, 13, QFont::Medium, KitLabel::Tone::secondary);
    bottom->addWidget(status_);
    bottom->addStretch(1);
    cancel_ = new SoftButton(tr("Annuler"));
    Sheet::setRole(cancel_, Sheet::Role::cancel);
    connect(cancel_, &QAbstractButton::clicked, this, &DaySheet::close);
    bottom->addWidget(cancel_);
    add_ = new SoftButton(tr("Ajouter"), true);
    Sheet::setRole(add_, Sheet::Role::main);
    connect(add_, &QAbstractButton::clicked, this, &ManualTimeSheet::add);
    bottom->addWidget(add_);
    column->addLayout(bottom);

    connect(label_, &QLineEdit::textChanged, this, [this](const QString& text) { form_.label = text; });
    connect(start_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        form_.start = Format::calendar().time(t);
        update();
    });
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        form_.end = Format::calendar().time(t);
        update();
    });
    connect(project_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant id = project_->itemData(index);
        form_.project = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
    });
    update();
}

void ManualTimeSheet::fillProjects() {
    // The chosen project stays chosen while it is offered; once archived or
    // deleted the choice goes back to "Aucun".
    const QSignalBlocker quiet(project_);
    project_->clear();
    int chosen = 0;
    for (const auto& [id, name] : ManualTimeForm::projectEntries(projects_.projects())) {
        if (id && id == form_.project)
            chosen = project_->count();
        project_->addItem(name, id ? QVariant(qlonglong(*id)) : QVariant());
    }
    project_->setCurrentIndex(chosen);
    if (chosen == 0)
        form_.project.reset();
}

void ManualTimeSheet::update() {
    status_->setText(form_.status());
    if (form_.valid())
        status_->setTone(KitLabel::Tone::secondary);
    else
        status_->setColor(Palette::vospel.strong);
    add_->setEnabled(form_.valid());
}

void ManualTimeSheet::add() {
    if (!form_.valid())
        return;
    if (const std::optional<QString> error = form_.add(workspace_)) {
        error_->setText(tr("Le temps n'a pas pu être ajouté : %1").arg(*error));
        error_->show();
        return;
    }
    close();
}

void ManualTimeSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        add();
        return;
    }
    DaySheet::keyPressEvent(event);
}
