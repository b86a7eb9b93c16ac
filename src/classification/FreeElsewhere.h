#pragma once
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

// Freeing a long read's items or a whole history's ids takes tens of milliseconds:
// the allocator hands the pages back to the system, and each unmapping waits for
// every core the program runs on. A worker does it, never the main thread's turn.
template <class Held>
void freeElsewhere(Held&& held) {
    static_assert(!std::is_lvalue_reference_v<Held>, "handed over, not copied");
    if (held.empty())
        return;
    auto kept = std::make_shared<Held>(std::move(held));
    QThreadPool::globalInstance()->start([kept = std::move(kept)]() mutable { kept.reset(); });
}
