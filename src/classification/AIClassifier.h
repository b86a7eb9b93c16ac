#pragma once
#include "classification/Insights.h"
#include "platform/Availability.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class Catalog;

// Asks the local language model to name one of the user's categories for each
// timeline block that nothing classified, and stores every answer that names a
// category as an "ai" assignment. Lives on the main thread; one run at a time.
class AIClassifier : public QObject {
    Q_OBJECT
public:
    explicit AIClassifier(QObject* parent = nullptr);
    ~AIClassifier() override;

    bool working() const { return working_; }
    const std::optional<QString>& lastResult() const { return lastResult_; }

    // Whether the local model can be used now, with the reason shown when not.
    static Availability availability();

    // Classifies the candidate blocks one after the other; returns at once and
    // emits finished() when the run is over (at once when nothing is to be
    // asked). A run asked for while one is working is refused: returns false
    // and changes nothing.
    bool classify(const std::vector<Block>& blocks, Catalog& catalog);

    // Blocks the model is asked about: first item recorded application time
    // without category, and no manual item.
    static std::vector<Block> candidates(const std::vector<Block>& blocks);
    static QString instructions(const std::vector<Category>& categories);
    static QString prompt(const Activity& activity);
    // The answers a model that can be held to a list may give: every category
    // name, and the word for none.
    static QStringList choices(const std::vector<Category>& categories);
    // White space, line breaks and punctuation removed at both ends.
    static QString clean(const QString& answer);
    // The first category whose name equals the answer, ignoring case and accents.
    static std::optional<Category> match(const QString& answer, const std::vector<Category>& categories);
    // The line a run leaves for `classified` blocks.
    static QString resultText(int classified);

Q_SIGNALS:
    void workingChanged();
    void lastResultChanged();
    void finished();

private:
    struct Run;
    void step(std::shared_ptr<Run> run);
    bool store(Catalog& catalog, const Block& block, const Category& category);
    void finish(std::shared_ptr<Run> run);
    void setWorking(bool working);
    void setLastResult(const QString& text);

    bool working_ = false;
    std::optional<QString> lastResult_;
};
