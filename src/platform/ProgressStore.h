#pragma once

#include <string>

namespace pap {

// The player's progress: integers by text key that outlive the program. Reads
// come from memory; flush() makes the changes since the last one durable, and
// the engine calls it at the end of every event and frame. Each platform keeps
// the values its own way (an SQLite file on the desktop).
class ProgressStore {
public:
    virtual ~ProgressStore() = default;

    // A key never stored reads 0.
    virtual int GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    virtual void flush() = 0;
    // Whether what is stored outlives the run (false: kept in memory only, the
    // file read-only or none to be had).
    virtual bool keepsChanges() const { return true; }
};

} // namespace pap
