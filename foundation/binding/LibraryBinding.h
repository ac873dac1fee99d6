#pragma once
// A binding unit: loads one deliverable by its file name from the folder of the deliverable that
// asks (its $ORIGIN: next to the program), looks up every operation it knows by name, in a fixed
// order, and keeps the addresses until the deliverable that carries it unloads.

#include <QString>

#include <type_traits>
#include <utility>
#include <vector>

namespace zo {

class LibraryBinding {
public:
    LibraryBinding(const char* file, QString missingMessage, std::vector<const char*> names);
    ~LibraryBinding();
    LibraryBinding(const LibraryBinding&) = delete;
    LibraryBinding& operator=(const LibraryBinding&) = delete;

    // Load step: load the library; on failure show its message (error, OK) and leave every
    // operation unset; otherwise look up each name in order. Runs once.
    void load();
    // Unload step: give back the reference taken by load().
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    const char* file() const { return m_file; }
    const std::vector<const char*>& names() const { return m_names; }
    // The address of an operation, or nullptr while it is unset.
    void* address(const char* name) const;
    // Refuses a call through an unset operation with a message.
    void reportUnset(const char* name) const;

private:
    const char* m_file;
    QString m_missingMessage;
    std::vector<const char*> m_names;
    std::vector<void*> m_addresses;
    void* m_handle = nullptr;
    bool m_loadedOnce = false;
};

// Calls an export through its binding; an unset operation is refused with a message and gives
// the result type's empty value.
template <typename Fn, typename... Args>
decltype(auto) callExport(const LibraryBinding& binding, const char* name, Args&&... args)
{
    using Result = std::invoke_result_t<Fn*, Args...>;
    auto* fn = reinterpret_cast<Fn*>(binding.address(name));
    if (!fn) {
        binding.reportUnset(name);
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result {};
    }
    return fn(std::forward<Args>(args)...);
}

// The load steps of one deliverable, in its order; unloaded in reverse order.
class LoadSteps {
public:
    explicit LoadSteps(std::vector<LibraryBinding*> bindings);
    ~LoadSteps();
    void run();

private:
    std::vector<LibraryBinding*> m_bindings;
    bool m_ran = false;
};

} // namespace zo

// ZO_CALL(zoSc::binding(), GetSessionUserID): call the export declared as ::GetSessionUserID in
// the library's exports header, through the binding.
#define ZO_CALL(binding, Fn, ...) ::zo::callExport<decltype(::Fn)>((binding), #Fn __VA_OPT__(, ) __VA_ARGS__)
