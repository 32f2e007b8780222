#pragma once
// Template part of Session.h.

#include <Standard_Failure.hxx>

#include <exception>
#include <new>

namespace kvgeom {

// Test hook (kavri/pk/pk_debug.h): throws when the named function is armed.
void MaybeThrowInjected(const char* function);

template <typename F>
PK_ERROR_code_t Guarded(const char* function, F&& body) {
  Lock lock(Session::Get().Mutex());
  MaybeThrowInjected(function);
  try {
    return body();
  } catch (const Standard_Failure& f) {
    return Fail(PK_ERROR_modelling_failed, function,
                std::string("modeller failure: ") + (f.GetMessageString() ? f.GetMessageString() : ""));
  } catch (const std::bad_alloc&) {
    return Fail(PK_ERROR_memory_full, function, "out of memory");
  } catch (const std::exception& e) {
    return Fail(PK_ERROR_modelling_failed, function, e.what());
  }
}

}  // namespace kvgeom
