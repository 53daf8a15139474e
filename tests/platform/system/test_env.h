// Sets an environment variable for the lifetime of the object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The installation folder of the build: $LINTRA_BIN_DIR, else the folder the
// build system compiled in.
inline std::string BinDir()
{
    if (const char* d = std::getenv("LINTRA_BIN_DIR"); d && *d) return d;
#ifdef LINTRA_BUILD_BIN_DIR
    return LINTRA_BUILD_BIN_DIR;
#else
    return {};
#endif
}
