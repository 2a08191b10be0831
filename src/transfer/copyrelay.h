#pragma once
// A copy running on a worker thread and the window that started it: the
// worker's progress goes one way, the clerk's cancel the other.
#include "transfer/tablecopy.h"

#include <atomic>
#include <memory>

namespace shopdesk {

class CopyRelay {
public:
    // For the worker: records each step and asks to stop once cancelled.
    CopyProgress progress() const
    {
        return [state = state_](int done, int total) {
            state->done = done;
            state->total = total;
            return !state->cancelled.load();
        };
    }
    void cancel() { state_->cancelled = true; }
    bool cancelled() const { return state_->cancelled; }
    int done() const { return state_->done; }
    int total() const { return state_->total; }

private:
    struct State {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> cancelled{false};
    };
    // Shared, so that a worker outliving its window writes into live memory.
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace shopdesk
