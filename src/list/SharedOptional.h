#pragma once

#include <memory>
#include <optional>

// An optional value that is never changed in place, kept once on the heap and shared by
// its copies: where most records have none, each costs a pointer rather than the value's
// size, and copying a record does not copy the value.
template <typename T>
class SharedOptional
{
public:
    SharedOptional() = default;
    SharedOptional(std::nullopt_t) { }
    SharedOptional(T value) : shared(std::make_shared<const T>(std::move(value))) { }
    SharedOptional(std::optional<T> value)
        : shared(value ? std::make_shared<const T>(std::move(*value)) : nullptr)
    {
    }

    explicit operator bool() const { return shared != nullptr; }
    const T &operator*() const { return *shared; }
    const T *operator->() const { return shared.get(); }
    T value_or(T otherwise) const { return shared ? *shared : std::move(otherwise); }

    bool operator==(const SharedOptional &other) const
    {
        return shared == other.shared || (shared && other.shared && *shared == *other.shared);
    }

private:
    std::shared_ptr<const T> shared;
};
