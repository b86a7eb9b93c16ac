#include "app/ui/WriteErrorAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

WriteErrorAlert::WriteErrorAlert(QWidget* window, QList<Source> sources)
    : QObject(window), window_(window), sources_(std::move(sources)) {}

const WriteErrorAlert::Source* WriteErrorAlert::failing() const {
    for (const Source& s : sources_)
        if (s.error())
            return &s;
    return nullptr;
}

std::optional<QString> WriteErrorAlert::message() const {
    const Source* s = failing();
    return s ? s->error() : std::nullopt;
}

std::optional<WriteErrorAlert::Kept> WriteErrorAlert::kept() const {
    const Source* s = failing();
    return s && s->kept ? s->kept() : std::nullopt;
}

QString WriteErrorAlert::title(const std::optional<Kept>& kept) {
    if (kept)
        return QCoreApplication::translate("WriteErrorAlert", "La modification n'a été enregistrée qu'en partie");
    return QCoreApplication::translate("WriteErrorAlert", "La modification n'a pas pu être enregistrée");
}

QString WriteErrorAlert::informativeText(const QString& error, const std::optional<Kept>& kept) {
    if (!kept)
        return QCoreApplication::translate(
                   "WriteErrorAlert",
                   "Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : ") +
               error;
    // The agent endpoint's answer in the same case, with what became of the rest.
    const std::size_t rest = kept->total - kept->written;
    const QString done =
        kept->written <= 1
            ? QCoreApplication::translate("WriteErrorAlert", "Affectation interrompue : %1 activité sur %2 modifiée ; ")
            : QCoreApplication::translate("WriteErrorAlert",
                                          "Affectation interrompue : %1 activités sur %2 modifiées ; ");
    const QString others =
        rest == 1 ? QCoreApplication::translate("WriteErrorAlert", "l'autre n'a pas été modifiée. ")
                  : QCoreApplication::translate("WriteErrorAlert", "les %1 autres n'ont pas été modifiées. ").arg(rest);
    return done.arg(kept->written).arg(kept->total) + others +
           QCoreApplication::translate("WriteErrorAlert",
                                       "Réessayez ; si le problème continue, redémarrez Orvalie. Détail : ") +
           error;
}

void WriteErrorAlert::refresh() {
    // Clearing one source publishes a change while the next still holds its
    // error: that error belongs to the alert just dismissed.
    if (clearing_)
        return;
    const auto text = message();
    if (!text || box_)
        return;
    const auto written = kept();
    box_ = new QMessageBox(QMessageBox::Warning, title(written), title(written), QMessageBox::Ok, window_);
    box_->setInformativeText(informativeText(*text, written));
    box_->setAttribute(Qt::WA_DeleteOnClose);
    connect(box_, &QMessageBox::finished, this, &WriteErrorAlert::dismissed);
    box_->open();
}

void WriteErrorAlert::dismiss() {
    if (box_)
        box_->done(QMessageBox::Ok);
}

void WriteErrorAlert::dismissed() {
    box_.clear();
    clearing_ = true;
    for (const Source& s : sources_)
        s.clear();
    clearing_ = false;
}
