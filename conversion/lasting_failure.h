#pragma once
// Which failures of a picture say nothing about the picture itself: the
// disk, the rights or the process's resources failed, so that the link is
// worth keeping for another try.

namespace conversion {

inline constexpr const char* LinkKeptText = "; the link is kept";

// Whether the failure being handled is the system's (EIO, EACCES on a file
// that is there, ENOMEM, EMFILE and the like) rather than a picture that is
// not there or is no regular file, is empty, too large or cut short. Call
// it only inside a catch block.
bool CurrentFailureIsTheSystems();

}  // namespace conversion
