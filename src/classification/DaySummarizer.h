#pragma once
#include "storage/Classified.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Catalog;
class LanguageModelSession;
struct ReportLine;

// One short phrase saying what was done on one project during one day.
struct ProjectSummary {
    std::optional<std::int64_t> projectID;  // absent for time without project
    QString projectName;
    double seconds = 0;
    std::vector<std::int64_t> activityIDs;
    QString text;
    bool byAI = false;

    QString id() const { return QString::number(projectID.value_or(0)); }
    bool operator==(const ProjectSummary&) const = default;
};

// Turns a day's classified items into one phrase per project: written by the
// local language model when one can be used, else made of the heaviest
// descriptive lines. Also writes such phrases as notes of report lines that
// have none. Lives on the main thread; answers come back through callbacks.
class DaySummarizer : public QObject {
    Q_OBJECT
public:
    // The material of one project: its counted seconds, its activities and its
    // descriptive lines, heaviest first (at most 12).
    struct Material {
        std::optional<Project> project;
        double seconds = 0;
        std::vector<std::int64_t> activityIDs;
        QStringList lines;
    };

    explicit DaySummarizer(QObject* parent = nullptr);
    ~DaySummarizer() override;

    bool working() const { return working_; }

    // One summary per project of the items, heaviest first, handed to `done`
    // on a later turn of the main loop; working() is true meanwhile.
    void summarize(const std::vector<Classified>& items, std::function<void(std::vector<ProjectSummary>)> done);
    // Writes a phrase as the note of every report line without notes whose day
    // and project got a summary: on every row of the line's work, those its run
    // went on with past midnight too. `done` gets the number of lines described
    // (written, or counted only when the catalog has no database). A failed
    // write is logged and not counted.
    void describeMissing(const std::vector<ReportLine>& lines, const std::vector<Classified>& items,
                         Catalog& catalog, std::function<void(int)> done);
    // The same with each day's items read when its turn comes (`dayItems`: the
    // items that start on that day, whose work makes the phrase, and those billed
    // on it, the rows its runs went on with), so the report's items need not be kept.
    void describeMissing(const std::vector<ReportLine>& lines,
                         std::function<std::vector<Classified>(double day)> dayItems, Catalog& catalog,
                         std::function<void(int)> done);

    static std::vector<Material> material(const std::vector<Classified>& items);
    static QStringList describe(const Activity& activity);
    static QString plainSummary(const QStringList& lines);
    static QString nature(const QStringList& lines);
    static QStringList topics(const QStringList& lines, const QString& project);
    static QString prompt(const QString& project, const QStringList& lines);
    static QString instructions();
    static QString retryPrompt();
    static QString clean(const QString& answer);
    static int words(const QString& text);

Q_SIGNALS:
    void workingChanged();

private:
    using Summaries = std::vector<ProjectSummary>;
    void compute(const std::vector<Classified>& items, std::function<void(Summaries)> done);
    void ask(const QString& prompt, std::function<void(std::optional<QString>)> done);
    void setWorking(bool working);

    bool working_ = false;
};
