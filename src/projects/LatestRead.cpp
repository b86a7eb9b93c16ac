#include "projects/LatestRead.h"

#include <algorithm>

namespace {

std::atomic<int> alive{0};

}

LatestRead::LatestRead(QObject* parent) : QObject(parent) {}

LatestRead::~LatestRead() {
    cancel();
    waitForWorkers();
}

void LatestRead::cancel() {
    ++serial_;
    if (cancel_)
        *cancel_ = true;
    cancel_.reset();
}

void LatestRead::waitForWorkers() {
    for (const QPointer<QThread>& worker : workers_)
        if (worker)
            worker->wait();
}

int LatestRead::running() { return alive.load(); }

std::shared_ptr<LatestRead::Flag> LatestRead::begin() {
    cancel();
    cancel_ = std::make_shared<Flag>(false);
    return cancel_;
}

void LatestRead::launch(std::function<void()> body) {
    ++alive;
    QThread* worker = QThread::create([body = std::move(body)] {
        body();
        --alive;
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const QPointer<QThread>& w) { return !w; }),
                   workers_.end());
    workers_.emplace_back(worker);
    worker->start(QThread::LowPriority);
}
