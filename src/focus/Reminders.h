#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Timer;
class Workspace;
struct Summary;

// The two notifications that close the working day and the working week: in
// the evening, how much of today is still without a project; on Friday
// evening, the week's working and billable time. Each comes at most once per
// day or week, decided by the clock, two on/off preferences and the two
// remembered dates. Main thread only.
class Reminders : public QObject {
    Q_OBJECT
public:
    static constexpr int dailyHour = 18;
    static constexpr int weeklyHour = 17;
    static constexpr int weeklyWeekday = 6;  // Friday, 1 being Sunday

    explicit Reminders(Workspace& workspace, QObject* parent = nullptr);
    ~Reminders() override;

    // Checks every five minutes from now on; the first check comes after five minutes.
    void start();
    Timer* timer() const { return timer_.get(); }
    // One check at the instant `now` (seconds since 1970).
    void check(double now);

    // The body of the daily review, or none when less than 15 minutes are left to assign.
    static std::optional<QString> dailyText(const Summary& summary);
    // The body of the weekly recap.
    static QString weeklyText(const Summary& summary);

private:
    void post(const QString& kind, const QString& title, const QString& body);
    // True unless the preference holds a false flag.
    static bool isOn(const QString& key);

    Workspace& workspace_;
    std::unique_ptr<Timer> timer_;
};
