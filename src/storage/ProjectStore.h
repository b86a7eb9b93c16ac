#pragma once
#include "storage/Project.h"
#include "storage/SQLValue.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Timer;

// The user's clients and projects, and the project being worked on with its
// note. The choice of project holds only on the day it was made; it is kept in
// the preferences `activeProject`, `activeProjectSince` and `activeProjectNote`.
// At the clock's change of day the lapsed choice is let go and published, so
// every view of it shows the automatic state without waiting for a redraw.
class ProjectStore : public QObject {
    Q_OBJECT
public:
    // Without a database nothing is read or written; the lists show what the
    // owner assigns.
    explicit ProjectStore(Database* db, QObject* parent = nullptr);
    ~ProjectStore() override;

    const std::vector<Client>& clients() const { return clients_; }
    const std::vector<Project>& projects() const { return projects_; }
    void setClients(std::vector<Client> clients);
    void setProjects(std::vector<Project> projects);

    std::optional<std::int64_t> activeProjectID() const { return activeProjectID_; }
    std::optional<double> activeSince() const { return activeSince_; }
    std::optional<QString> activeNote() const { return activeNote_; }

    // Called after each change of the active project or of its note.
    std::function<void()> didChangeActive;

    void reload();
    // Each write says whether it reached the database, so an editor can stay
    // open; a failure is also logged. Without a database nothing is written.
    bool save(const Client& client);
    // The new row id after an insert, the project's id after an update, 0 when
    // the write failed; without a database, the id it was given.
    std::int64_t save(const Project& project);
    bool remove(const Client& client);
    bool remove(const Project& project);
    // Why the last write failed; none after a write that succeeded.
    const std::optional<QString>& lastWriteError() const { return lastWriteError_; }

    std::optional<Client> client(std::optional<std::int64_t> id) const;
    // The chosen project, when it was chosen today, still exists and is not archived.
    std::optional<Project> activeProject() const;
    // With no project, always leaves no choice at all: a lapsed choice, or one
    // whose project was archived or deleted, is dropped too (and published).
    void setActive(const std::optional<Project>& project);
    void setActiveNote(const std::optional<QString>& note);

Q_SIGNALS:
    void clientsChanged();
    void projectsChanged();
    void activeChanged();
    // Any of the three above, for readers that only need to read again.
    void changed();

private:
    bool write(const QString& sql, const std::vector<SQLValue>& params, std::int64_t* rowID = nullptr);
    static bool isToday(double time);
    // While a choice is held, looks at the next change of day (and once a
    // minute, for a clock set by hand), counting the time asleep.
    void watchDay();
    void dayChecked();
    // Forgets a choice that no longer makes a project active; true when one was held.
    bool dropHeldChoice();

    Database* db_;
    std::vector<Client> clients_;
    std::vector<Project> projects_;
    std::optional<std::int64_t> activeProjectID_;
    std::optional<double> activeSince_;
    std::optional<QString> activeNote_;
    std::optional<QString> lastWriteError_;
    std::unique_ptr<Timer> dayTimer_;
};
