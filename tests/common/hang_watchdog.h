#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a message when the code in the watchdog's
// scope has not finished in time. A read that waits on a FIFO, or reads a
// file without end, would otherwise hold the test until CTest's limit
// without saying which read it was. Nothing waits when the code finishes.
class HangWatchdog {
public:
    explicit HangWatchdog(std::string what, std::chrono::seconds patience = std::chrono::seconds(30))
        : watcher([this, what = std::move(what), patience] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!finishedOrGone.wait_for(lock, patience, [this] { return finished; })) {
                  std::fprintf(stderr, "%s has not finished after %lld s: it hangs\n", what.c_str(),
                               static_cast<long long>(patience.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }

    ~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            finished = true;
        }
        finishedOrGone.notify_one();
        watcher.join();
    }

    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable finishedOrGone;
    bool finished = false;
    std::thread watcher; // last: it starts once the rest stands
};
