#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>

// Fills the search index of a file written before it had one (see
// ActivityStore) on a worker thread, with a read-write connection of its own:
// the program's connection issues nothing for it. Each transaction indexes a
// few hundred rows, a few milliseconds' work, and the worker then leaves the
// write lock free for as long, so the program's own writes (the recorder's
// tick) wait at most one such transaction. Rows written meanwhile are indexed
// once, by the fill or by the index's triggers. What was filled stays: a
// quit midway stops within a statement, and the next launch goes on from there.
class SearchIndexFill : public QObject {
    Q_OBJECT
public:
    // Starts at once over the file at `path`.
    explicit SearchIndexFill(const QString& path, QObject* parent = nullptr);
    // Stops the worker and waits for it (a statement under way is interrupted).
    ~SearchIndexFill() override;

    // The rows of the first transaction; later ones are sized to take about
    // `sliceMilliseconds`, between `leastRows` and `mostRows`.
    static constexpr int firstRows = 256;
    static constexpr int leastRows = 32;
    static constexpr int mostRows = 4096;
    static constexpr int sliceMilliseconds = 10;

Q_SIGNALS:
    // Every row is indexed, or the file cannot take the index (the search then
    // walks the rows); not sent when stopped.
    void finished();

private:
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    QPointer<QThread> worker_;
};
