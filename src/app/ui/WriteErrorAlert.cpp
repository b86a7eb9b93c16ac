#include "app/ui/WriteErrorAlert.h"

#include <QCoreApplication>
#include <QMessageBox>

WriteErrorAlert::WriteErrorAlert(QWidget* window, QList<Source> sources)
    : QObject(window), window_(window), sources_(std::move(sources)) {}

std::optional<QString> WriteErrorAlert::message() const {
    for (const Source& s : sources_)
        if (auto e = s.error())
            return e;
    return std::nullopt;
}

QString WriteErrorAlert::title() {
    return QCoreApplication::translate("WriteErrorAlert", "La modification n'a pas pu être enregistrée");
}

QString WriteErrorAlert::informativeText(const QString& error) {
    return QCoreApplication::translate(
               "WriteErrorAlert",
               "Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : ") +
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
    box_ = new QMessageBox(QMessageBox::Warning, title(), title(), QMessageBox::Ok, window_);
    box_->setInformativeText(informativeText(*text));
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
