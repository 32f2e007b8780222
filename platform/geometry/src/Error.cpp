#include "kavri/kvpk/Error.h"

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Session.h"
#include "kavri/pk/pk_debug.h"

namespace {

struct ThreadErrors {
  PK_ERROR_code_t code = PK_ERROR_no_errors;
  const char* function = "";
  std::string message;
  std::uint64_t flushed = 0;
  std::vector<std::pair<int, int>> behaviours;
};

ThreadErrors& Local() {
  thread_local ThreadErrors errors;
  return errors;
}

std::mutex& ReporterMutex() {
  static std::mutex m;
  return m;
}

kvpk::concurrency::Manager::Reporter& ReporterSlot() {
  static kvpk::concurrency::Manager::Reporter r;
  return r;
}

std::atomic<std::uint64_t> g_tidies{0};

std::mutex& InjectMutex() {
  static std::mutex m;
  return m;
}
std::multiset<std::string>& Injected() {
  static std::multiset<std::string> s;
  return s;
}
std::atomic<int> g_injectedCount{0};

}  // namespace

namespace kvgeom {

PK_ERROR_code_t Fail(PK_ERROR_code_t code, const char* function, const std::string& message) {
  ThreadErrors& t = Local();
  t.code = code;
  t.function = function;
  t.message = message;
  return code;
}

void MaybeThrowInjected(const char* function) {
  if (g_injectedCount.load() == 0) return;
  std::lock_guard<std::mutex> lock(InjectMutex());
  auto it = Injected().find(function);
  if (it == Injected().end()) return;
  Injected().erase(it);
  --g_injectedCount;
  throw std::runtime_error(std::string("injected exception in ") + function);
}

}  // namespace kvgeom

namespace kvpk::testing {

void ThrowOnNextCall(const char* function) {
  std::lock_guard<std::mutex> lock(InjectMutex());
  Injected().insert(function);
  ++g_injectedCount;
}

void ClearInjectedThrows() {
  std::lock_guard<std::mutex> lock(InjectMutex());
  Injected().clear();
  g_injectedCount = 0;
}

}  // namespace kvpk::testing

namespace kvpk::concurrency {

PK_ERROR_code_t Manager::flushLastError(bool report) {
  ThreadErrors& t = Local();
  const PK_ERROR_code_t code = t.code;
  if (code == PK_ERROR_no_errors) return code;
  Record rec{code, t.function, t.message};
  t.code = PK_ERROR_no_errors;
  t.function = "";
  t.message.clear();
  ++t.flushed;
  if (report) {
    Reporter r;
    {
      std::lock_guard<std::mutex> lock(ReporterMutex());
      r = ReporterSlot();
    }
    if (r) r(rec);
  }
  return code;
}

Manager::Record Manager::PeekLastError() {
  const ThreadErrors& t = Local();
  return Record{t.code, t.function, t.message};
}

void Manager::SetReporter(Reporter reporter) {
  std::lock_guard<std::mutex> lock(ReporterMutex());
  ReporterSlot() = std::move(reporter);
}

std::uint64_t Manager::FlushedCount() { return Local().flushed; }

}  // namespace kvpk::concurrency

namespace kvpk {

void Session::Tidy() {
  PK_SESSION_tidy();
  ++g_tidies;
}

std::uint64_t Session::TidyCount() { return g_tidies.load(); }

SessionBehaviour::~SessionBehaviour() {
  if (entered_) Leave();
}

void SessionBehaviour::Enter(int behaviour, int value) {
  Local().behaviours.emplace_back(behaviour, value);
  entered_ = true;
}

void SessionBehaviour::Leave() {
  if (!entered_) return;
  auto& b = Local().behaviours;
  if (!b.empty()) b.pop_back();
  entered_ = false;
}

int SessionBehaviour::Current(int behaviour, int fallback) {
  const auto& b = Local().behaviours;
  for (auto it = b.rbegin(); it != b.rend(); ++it)
    if (it->first == behaviour) return it->second;
  return fallback;
}

int SessionBehaviour::Depth() { return static_cast<int>(Local().behaviours.size()); }

}  // namespace kvpk
