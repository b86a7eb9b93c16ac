#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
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
    // A change applied in parts that stopped at a failing part: how many of its
    // activities stayed written, of how many.
    struct Kept {
        std::size_t written = 0;
        std::size_t total = 0;
    };
    struct Source {
        std::function<std::optional<QString>()> error;
        std::function<void()> clear;
        // What the failed change left written, when it left anything; none by default.
        std::function<std::optional<Kept>()> kept = {};
    };

    WriteErrorAlert(QWidget* window, QList<Source> sources);

    // The error to show: the first source's when it has one, else the next's.
    std::optional<QString> message() const;
    // What the change that failed with message() left written, if anything.
    std::optional<Kept> kept() const;
    static QString title(const std::optional<Kept>& kept = std::nullopt);
    static QString informativeText(const QString& error, const std::optional<Kept>& kept = std::nullopt);

    // Shows the alert when an error is present and none is shown yet; call it
    // whenever a source publishes a change.
    void refresh();
    bool isShown() const { return !box_.isNull(); }
    // Dismisses the shown alert as the OK button would.
    void dismiss();

private:
    void dismissed();
    // The first source with an error.
    const Source* failing() const;

    QWidget* window_;
    QList<Source> sources_;
    QPointer<QMessageBox> box_;
    bool clearing_ = false;
};
