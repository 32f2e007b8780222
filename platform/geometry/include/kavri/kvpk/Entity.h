#pragma once
// Ownership of kernel entities: kvpk::DeleteEntities, the owning handle
// kvpk::UniqueEntityPtr and the shared holder kvpk::SharedEntityPtr.

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "kavri/pk/pk.h"

namespace kvpk {

// Deletes the non-zero tags among the first count entries with one
// PK_ENTITY_delete. The array is compacted in place first: every non-zero tag
// moves forward over the zero ones, order kept (the tail keeps its old values).
// A kernel refusal is flushed and answers false; nothing to delete is true.
bool DeleteEntities(int count, int* tags);

// Owns one tag: destroying or resetting it deletes the entity; moving hands
// the tag on and leaves 0 behind.
template <typename T = int>
class UniqueEntityPtr {
 public:
  UniqueEntityPtr() = default;
  explicit UniqueEntityPtr(T tag) : tag_(tag) {}
  UniqueEntityPtr(const UniqueEntityPtr&) = delete;
  UniqueEntityPtr& operator=(const UniqueEntityPtr&) = delete;
  UniqueEntityPtr(UniqueEntityPtr&& o) noexcept : tag_(o.tag_) { o.tag_ = 0; }
  // Move assignment: with the same tag on both sides the source
  // is cleared and nothing is deleted; otherwise this handle's entity is
  // deleted before it takes the source's tag.
  UniqueEntityPtr& operator=(UniqueEntityPtr&& o) noexcept {
    if (tag_ == o.tag_) {
      o.tag_ = 0;
      return *this;
    }
    Delete();
    tag_ = o.tag_;
    o.tag_ = 0;
    return *this;
  }
  ~UniqueEntityPtr() { Delete(); }

  T get() const { return tag_; }
  T operator*() const { return tag_; }
  explicit operator bool() const { return tag_ != 0; }
  // Hands the tag out without deleting the entity.
  T release() {
    T t = tag_;
    tag_ = 0;
    return t;
  }
  // Deletes the entity held and holds the new tag.
  void reset(T tag = 0) {
    if (tag == tag_) return;
    Delete();
    tag_ = tag;
  }
  // The address of the tag, for kernel calls that write a new entity into it
  // (the entity held before is deleted first).
  T* receive() {
    reset();
    return &tag_;
  }
  bool operator==(const UniqueEntityPtr& o) const { return tag_ == o.tag_; }

 private:
  void Delete() {
    if (tag_) {
      int t = static_cast<int>(tag_);
      tag_ = 0;
      DeleteEntities(1, &t);
    }
  }
  T tag_ = 0;
};

// Modes of SharedEntityPtr.
inline constexpr int kEntityOwned = 500;     // the last holder deletes the entity
inline constexpr int kEntityBorrowed = 501;  // the entity belongs to someone else

// A shared, reference-counted holder of a tag. Copies share the entity; with
// the mode kEntityOwned the last copy to go deletes it.
class SharedEntityPtr {
 public:
  SharedEntityPtr() = default;
  explicit SharedEntityPtr(int tag, int mode = kEntityOwned) { AttachEntity(tag, mode); }
  SharedEntityPtr(const SharedEntityPtr&) = default;
  SharedEntityPtr(SharedEntityPtr&&) noexcept = default;
  SharedEntityPtr& operator=(const SharedEntityPtr&) = default;
  SharedEntityPtr& operator=(SharedEntityPtr&&) noexcept = default;
  // Takes over the tag of an owning handle.
  explicit SharedEntityPtr(UniqueEntityPtr<int>&& owned) { AttachEntity(owned.release(), kEntityOwned); }

  int GetEntity() const { return block_ ? block_->tag : 0; }
  int get() const { return GetEntity(); }
  explicit operator bool() const { return GetEntity() != 0; }
  bool IsEmpty() const { return GetEntity() == 0; }
  long use_count() const { return block_.use_count(); }

  // Holds a new owned entity (this holder leaves what it shared before).
  void SetEntity(int tag) { AttachEntity(tag, kEntityOwned); }
  // Holds a new entity in the given mode (kEntityOwned or kEntityBorrowed).
  void AttachEntity(int tag, int mode);
  // Answers the tag and empties this holder. takeOver true: the entity is
  // handed to the caller; no holder deletes it any more (other copies keep
  // the tag). takeOver false: the holder only lets go of it.
  int DetachEntity(bool takeOver);
  void reset() { block_.reset(); }

  bool operator==(const SharedEntityPtr& o) const { return GetEntity() == o.GetEntity(); }

 private:
  struct Block {
    int tag = 0;
    std::atomic<bool> owned{false};
    ~Block();
  };
  std::shared_ptr<Block> block_;
};

// Entities of any kind.
class EntityAccessor {
 public:
  explicit EntityAccessor(int tag) : tag_(tag) {}
  int GetTag() const { return tag_; }
  // The kernel class (PK_CLASS_...), PK_CLASS_null when the tag is no entity
  // (the error is flushed).
  PK_CLASS_t GetClass() const;
  bool IsValid() const;

 protected:
  int tag_;
};

// Topology (body, face, loop, edge, vertex).
class TopolAccessor : public EntityAccessor {
 public:
  using EntityAccessor::EntityAccessor;
  // The body that owns the topology (the body itself for a body), 0 when none.
  int GetBody() const;
};

}  // namespace kvpk
