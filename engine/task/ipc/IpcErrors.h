#pragma once
// Errors of the engine-worker channel. Malformed bytes (a message, an item, a
// record list) raise CArchiveException (kavri/win/MfcExceptions.h) with a text
// that says what was wrong and at which byte; the channel itself raises these.

#include <stdexcept>
#include <string>

namespace Kavri::Cam::Ipc {

// Any failure of a queue or a connection: a corrupt queue header, a message cut
// short, a message longer than the channel accepts.
class ChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A wait ended because the peer process has ended, or because the caller's
// keep-waiting check (liveness or cancellation) answered false.
class PeerLostError : public ChannelError {
public:
    using ChannelError::ChannelError;
};

// A wait made no progress for longer than the time-out set on the channel.
class WaitTimeoutError : public ChannelError {
public:
    using ChannelError::ChannelError;
};

}  // namespace Kavri::Cam::Ipc
