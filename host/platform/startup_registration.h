#pragma once
// The per-user entry that starts the program hidden at sign-in: the Run registry value on
// Windows, the XDG autostart file on Linux. No Qt, so the Windows backend implements it as it is.

namespace tocko::host {

class StartupRegistration {
public:
    virtual ~StartupRegistration() = default;
    // Whether an entry exists at all, wherever it points: an entry left by an older install
    // location still counts. Any failure to look reads as false.
    virtual bool isRegistered() const = 0;
    // Writes the entry for the running executable, or removes it (removing a missing entry
    // succeeds). False when the entry could not be written or removed.
    virtual bool setRegistered(bool enabled) = 0;
};

}  // namespace tocko::host
