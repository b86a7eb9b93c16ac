#pragma once
#include "app/ui/SettingsSection.h"
#include "import/Backups.h"

#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <vector>

class QVBoxLayout;
class Relauncher;

// The card "Sauvegardes": the seven newest daily copies and their restore.
class BackupsSection final : public QWidget {
    Q_OBJECT
public:
    static constexpr int shownItems = 7;

    BackupsSection(const QString& database, Relauncher& relauncher, std::function<void()> quit,
                   QWidget* parent = nullptr);

    const std::vector<Backups::Item>& items() const { return items_; }
    // "Lundi 19 octobre 10:30": the display locale, first letter in capitals.
    static QString dateText(double date);
    // Reads the folder again (done each time the card comes on screen).
    void reload();
    // The row button: asks for confirmation.
    void askRestore(const Backups::Item& item);
    // The confirmed action: the request, then the relaunch; a failure shows the alert.
    void restore(const Backups::Item& item);
    QMessageBox* confirmDialog() const { return confirm_; }
    QMessageBox* errorAlert() const { return error_; }
    SettingsSection* section() const { return section_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    SettingsSection* section_;
    QString database_;
    Relauncher& relauncher_;
    std::function<void()> quit_;
    std::vector<Backups::Item> items_;
    QWidget* rows_ = nullptr;
    QPointer<QMessageBox> confirm_;
    QPointer<QMessageBox> error_;
};
