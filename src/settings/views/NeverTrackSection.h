#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QMenu;
class SoftButton;

// The never-track card: the applications, sites and title words the recorder
// keeps private. It reads the three lists once, keeps its own copies and
// writes a whole list back at every change.
class NeverTrackSection final : public QWidget {
    Q_OBJECT
public:
    explicit NeverTrackSection(QWidget* parent = nullptr);

    const QStringList& apps() const { return apps_; }
    const QStringList& domains() const { return domains_; }
    const QStringList& keywords() const { return keywords_; }
    QMenu* appMenu() const { return appMenu_; }
    QLineEdit* siteField() const { return siteField_; }
    QLineEdit* wordField() const { return wordField_; }
    SoftButton* wordButton() const { return wordButton_; }

    // Fills the menu with the running applications it may offer (done each time it opens).
    void loadRunningApps();
    void addApp(const QString& id);
    void addSite();
    void addWord();
    void remove(const QString& key, const QString& value);

private:
    struct ListRow {
        QWidget* flow = nullptr;
        QWidget* control = nullptr;
    };
    QWidget* listRow(const QString& title, ListRow& row);
    QWidget* addField(const QString& placeholder, QLineEdit*& field, SoftButton*& button, std::function<void()> onAdd);
    void refill(ListRow& row, const QString& key, const QStringList& entries,
                const std::function<QString(const QString&)>& display);
    void refillAll();
    QStringList& list(const QString& key);

    QStringList apps_;
    QStringList domains_;
    QStringList keywords_;
    ListRow appsRow_, sitesRow_, wordsRow_;
    QMenu* appMenu_ = nullptr;
    QLineEdit* siteField_ = nullptr;
    QLineEdit* wordField_ = nullptr;
    SoftButton* siteButton_ = nullptr;
    SoftButton* wordButton_ = nullptr;
};
