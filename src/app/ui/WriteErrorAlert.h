#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QMessageBox;
class QWidget;

// The single alert that tells the user a change was not stored. It shows the
// first write error present among its sources and, when dismissed in any way,
// clears every source in order.
class WriteErrorAlert final : public QObject {
    Q_OBJECT
public:
    struct Source {
        std::function<std::optional<QString>()> error;
        std::function<void()> clear;
    };

    WriteErrorAlert(QWidget* window, QList<Source> sources);

    // The error to show: the first source's when it has one, else the next's.
    std::optional<QString> message() const;
    static QString title();
    static QString informativeText(const QString& error);

    // Shows the alert when an error is present and none is shown yet; call it
    // whenever a source publishes a change.
    void refresh();
    bool isShown() const { return !box_.isNull(); }
    // Dismisses the shown alert as the OK button would.
    void dismiss();

private:
    void dismissed();

    QWidget* window_;
    QList<Source> sources_;
    QPointer<QMessageBox> box_;
    bool clearing_ = false;
};
