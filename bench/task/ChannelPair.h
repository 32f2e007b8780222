#pragma once
// The two ends of one channel in one process: the worker's end sends the
// message on a thread of its own each time the engine's end asks for it, so
// that a benchmark measures the sending and receiving of whole messages.

#include "engine/task/ipc/Connection.h"

#include <unistd.h>

#include <atomic>
#include <semaphore>
#include <string>
#include <thread>

class ChannelPair {
public:
    ChannelPair(const std::string& name, const Kavri::Cam::Ipc::CInterProcessDataContainer& message)
        : engine_(name + "_" + std::to_string(::getpid()), Kavri::Cam::Ipc::Connection::kDefaultCapacity),
          worker_(engine_.GetName()),
          sender_([this, &message] {
              for (;;) {
                  requests_.acquire();
                  if (done_) return;
                  worker_.Send(message, false);
              }
          }) {}
    ~ChannelPair() {
        done_ = true;
        requests_.release();
        sender_.join();
    }
    ChannelPair(const ChannelPair&) = delete;
    ChannelPair& operator=(const ChannelPair&) = delete;

    // Asks the worker's end for the message and waits for it whole.
    void Receive(Kavri::Cam::Ipc::CInterProcessDataContainer& received) {
        requests_.release();
        engine_.Receive(received, true);
    }

private:
    Kavri::Cam::Ipc::Connection engine_;
    Kavri::Cam::Ipc::Connection worker_;
    std::counting_semaphore<> requests_{0};
    std::atomic<bool> done_{false};
    std::thread sender_;  // last: it starts once the rest is in place
};
