#pragma once
#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// Reads run on worker threads of which only the latest counts: a new start()
// sets the flag of the one before (a read watching it stops early) and its
// answer is dropped. Destroying the object cancels and waits for every worker,
// so none outlives its owner and no answer reaches a closed page.
class LatestRead final : public QObject {
    Q_OBJECT
public:
    using Flag = std::atomic<bool>;

    explicit LatestRead(QObject* parent = nullptr);
    ~LatestRead() override;

    // Runs `work(cancelled)` on a new thread, then `done(answer)` on this
    // object's thread, always after this call returns, unless start() or
    // cancel() was called meanwhile.
    template <class Work, class Done>
    void start(Work work, Done done) {
        using Answer = std::invoke_result_t<Work&, const Flag&>;
        const std::shared_ptr<Flag> flag = begin();
        const std::uint64_t serial = serial_;
        launch([this, flag, serial, work = std::move(work), done = std::move(done)]() mutable {
            auto answer = std::make_shared<Answer>(work(*flag));
            // Queued to this object's thread: the destructor waits for the
            // worker, and an event for a deleted object is never delivered.
            QMetaObject::invokeMethod(
                this,
                [this, serial, answer, done = std::move(done)]() mutable {
                    if (serial != serial_)
                        return;
                    cancel_.reset();
                    done(std::move(*answer));
                },
                Qt::QueuedConnection);
        });
    }

    // Drops the answer of the read under way and tells it to stop.
    void cancel();
    // Whether an answer is awaited.
    bool reading() const { return bool(cancel_); }
    // Blocks until every worker of this object has ended (tests, closing).
    void waitForWorkers();

    // Worker threads of every LatestRead still running their work.
    static int running();

private:
    std::shared_ptr<Flag> begin();
    void launch(std::function<void()> body);

    std::shared_ptr<Flag> cancel_;
    std::uint64_t serial_ = 0;
    std::vector<QPointer<QThread>> workers_;
};
