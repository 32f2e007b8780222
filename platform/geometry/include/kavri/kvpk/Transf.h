#pragma once
// kvpk::Transf: a kernel transform entity made from a host placement matrix.

#include "kavri/math/Vector.h"
#include "kavri/pk/pk.h"

namespace kvpk {

class Transf {
 public:
  // Makes a transform entity from the matrix. rowVector true: the matrix is a
  // host placement (KVM::SSE row-vector convention, translation in the fourth
  // row, as every caller passes it); false: it is already in the kernel's
  // column-vector form. A null matrix, or one the kernel refuses (singular,
  // not finite), gives tag 0 with the error flushed.
  Transf(const KVM::SSE::Matrix4d* matrix, bool rowVector);
  explicit Transf(const KVM::SSE::Matrix4d& matrix) : Transf(&matrix, true) {}
  Transf(const Transf&) = delete;
  Transf& operator=(const Transf&) = delete;
  Transf(Transf&& o) noexcept : tag_(o.tag_) { o.tag_ = 0; }
  // Deletes the transform entity it made.
  ~Transf();

  // The wrapper's own transform (deleted with the wrapper).
  PK_TRANSF_t GetPkTransfPtr() const { return tag_; }
  // A new transform entity equal to it, owned by the caller (0 when none).
  PK_TRANSF_t GetPkTransfCopy() const;
  const KVM::SSE::Matrix4d& GetMatrix() const { return matrix_; }

  // A new transform entity of a host placement (row-vector), owned by the
  // caller; 0 when the kernel refuses it.
  static PK_TRANSF_t Convert(const KVM::SSE::Matrix4d& matrix);
  // The kernel form of a host placement and back.
  static PK_TRANSF_sf_t ToKernel(const KVM::SSE::Matrix4d& rowVector);
  static KVM::SSE::Matrix4d FromKernel(const PK_TRANSF_sf_t& sf);
  // The host placement of a transform tag (identity for 0 or a bad tag).
  static KVM::SSE::Matrix4d MatrixOf(PK_TRANSF_t transf);

 private:
  PK_TRANSF_t tag_ = 0;
  KVM::SSE::Matrix4d matrix_;
};

}  // namespace kvpk
