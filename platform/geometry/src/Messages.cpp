// Routes OpenCASCADE's messages away from the standard streams to the
// modeller message sink.

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <TCollection_AsciiString.hxx>

#include <iostream>
#include <mutex>
#include <sstream>
#include <utility>

#include "Messages.h"
#include "kavri/kvpk/Error.h"

namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

kvpk::ModellerMessageSink& SinkSlot() {
  static kvpk::ModellerMessageSink sink;
  return sink;
}

class SinkPrinter : public Message_Printer {
 public:
  SinkPrinter() { SetTraceLevel(Message_Warning); }

 protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override {
    std::lock_guard lock(SinkMutex());
    if (SinkSlot()) SinkSlot()(static_cast<int>(gravity), text.ToCString());
  }
};

// Done once, when the library is loaded: OpenCASCADE's default printer writes
// to the standard output.
const bool g_installed = [] {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  Message_SequenceOfPrinters printers = messenger->Printers();
  for (Message_SequenceOfPrinters::Iterator it(printers); it.More(); it.Next()) messenger->RemovePrinter(it.Value());
  messenger->AddPrinter(new SinkPrinter());
  return true;
}();

}  // namespace

namespace kvpk {

ModellerMessageSink SetModellerMessageSink(ModellerMessageSink sink) {
  std::lock_guard lock(SinkMutex());
  ModellerMessageSink previous = std::move(SinkSlot());
  SinkSlot() = std::move(sink);
  return previous;
}

}  // namespace kvpk

namespace kvgeom {

void SendModellerMessage(int gravity, const std::string& text) {
  std::lock_guard lock(SinkMutex());
  if (SinkSlot()) SinkSlot()(gravity, text);
}

namespace {
// The standard streams' buffers outside the innermost WithStreamsToSink.
struct StreamBuffers {
  std::streambuf* out = nullptr;
  std::streambuf* err = nullptr;
};
StreamBuffers g_outside;

// Sets the standard streams' buffers while alive.
class StreamsTo {
 public:
  explicit StreamsTo(StreamBuffers to) : before_{std::cout.rdbuf(to.out), std::cerr.rdbuf(to.err)} {}
  ~StreamsTo() {
    std::cout.rdbuf(before_.out);
    std::cerr.rdbuf(before_.err);
  }
  const StreamBuffers& Before() const { return before_; }

 private:
  StreamBuffers before_;
};
}  // namespace

void WithStreamsToSink(const std::function<void()>& work) {
  std::ostringstream captured;
  // Sent last, also when `work` throws.
  struct Send {
    std::ostringstream& captured;
    ~Send() {
      std::istringstream lines(captured.str());
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) SendModellerMessage(Message_Warning, line);
    }
  } send{captured};
  const StreamsTo redirected({captured.rdbuf(), captured.rdbuf()});
  struct Reset {
    StreamBuffers outer;
    ~Reset() { g_outside = outer; }
  } reset{std::exchange(g_outside, redirected.Before())};
  work();
}

void WithStreamsRestored(const std::function<void()>& work) {
  if (!g_outside.out) return work();
  const StreamsTo restored(g_outside);
  work();
}

}  // namespace kvgeom
