#pragma once

#include <string>

namespace engine {

// Whether a store's saves land, so that a run of failures (a full disk, a read-only folder)
// costs one warning, and the first save that lands again one information line.
class SaveHealth {
public:
    explicit SaveHealth(std::string tag) : tag(std::move(tag)) {}

    // Logs "<tag>: <what> cannot be saved to <file> (<reason>); <consequence>" unless a
    // failure was already reported since the last save that landed.
    void Failed(const std::string& what, const std::string& file, const std::string& reason,
                const std::string& consequence);
    // After failures: logs once that saving to the file works again.
    void Succeeded(const std::string& file);
    bool failing() const { return isFailing; }
    void Reset() { isFailing = false; }

private:
    std::string tag;
    bool isFailing = false;
};

}  // namespace engine
