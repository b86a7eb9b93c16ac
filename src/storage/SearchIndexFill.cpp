#include "storage/SearchIndexFill.h"

#include "platform/Log.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <thread>

SearchIndexFill::SearchIndexFill(const QString& path, QObject* parent) : QObject(parent) {
    // The worker keeps the program's own priority, unlike the workers that
    // only read: it holds the write lock the program's writes wait for, and
    // with a lowered share a busy machine would stretch a transaction of a few
    // milliseconds past that wait. Its naps between transactions keep its
    // share of the processor small instead.
    QThread* worker = QThread::create([this, path, stop = stop_] {
        bool over = true;
        try {
            Database db(path, Database::Writer{});
            db.stopWhen(stop.get());
            ActivityStore store(db);
            int rows = firstRows;
            QElapsedTimer slice;
            while (!*stop) {
                slice.start();
                if (store.fillSearchIndexSlice(rows))
                    break;
                const qint64 took = slice.elapsed();
                if (took > 2 * sliceMilliseconds)
                    rows = std::max(leastRows, rows / 2);
                else if (took < sliceMilliseconds / 2)
                    rows = std::min(mostRows, rows * 2);
                // The write lock stays free as long as it was held (the
                // program's connection asks for it every millisecond while it
                // waits), and the disk is not kept busy by the fill alone.
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(2, took)));
            }
        } catch (const DatabaseError& e) {
            // Stopped, or the file refuses: the search walks the rows until the next launch.
            if (!*stop)
                qCWarning(logDatabase, "Index de recherche non rempli : %s", qUtf8Printable(e.description()));
            over = !*stop;
        }
        if (over && !*stop)
            QMetaObject::invokeMethod(this, [this] { Q_EMIT finished(); }, Qt::QueuedConnection);
    });
    worker_ = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

SearchIndexFill::~SearchIndexFill() {
    stop_->store(true);
    if (worker_)
        worker_->wait();
}
