#pragma once

// A worker thread that reads or writes in the background leaves the processor
// to the main thread first (but never one holding the write lock the main
// thread waits for: lowered, it would keep the lock the longer). Qt's thread priorities mean nothing to Linux's
// usual scheduler; a nice value does: at 10 a worker weighs about a tenth of
// the main thread, so fifty workers at once do not starve the window.
namespace ThreadPriority {

// Lowers the calling thread's share of the processor; nothing where the
// system refuses.
void background();

}
