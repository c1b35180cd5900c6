#pragma once
// The typed value carried by every window channel message: null, boolean, 32- and 64-bit
// integers, 64-bit float, UTF-8 text, list, and a map that keeps its insertion order.
// No Qt and no platform code, so both deliverables and the Windows tests can use it.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tocko::channel {

class Value;
using List = std::vector<Value>;
using Map = std::vector<std::pair<Value, Value>>;

class Value {
public:
    using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                 List, Map>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : storage_(v) {}
    Value(std::int32_t v) : storage_(v) {}
    Value(std::int64_t v) : storage_(v) {}
    Value(double v) : storage_(v) {}
    Value(std::string v) : storage_(std::move(v)) {}
    Value(std::string_view v) : storage_(std::string(v)) {}
    Value(const char* v) : storage_(std::string(v)) {}
    Value(List v) : storage_(std::move(v)) {}
    Value(Map v) : storage_(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    template <class T> bool is() const { return std::holds_alternative<T>(storage_); }
    template <class T> const T* getIf() const { return std::get_if<T>(&storage_); }
    template <class T> T* getIf() { return std::get_if<T>(&storage_); }

    // True exactly when this is the boolean true (a strict reading: 1 or "true" are not).
    bool isTrue() const {
        const bool* b = getIf<bool>();
        return b && *b;
    }

    // The value stored under a text key of a map; null when absent or when this is not a map.
    const Value* find(std::string_view key) const {
        const Map* map = getIf<Map>();
        if (!map) return nullptr;
        for (const auto& [k, v] : *map) {
            const std::string* text = k.getIf<std::string>();
            if (text && *text == key) return &v;
        }
        return nullptr;
    }

    const Storage& storage() const { return storage_; }
    std::size_t index() const { return storage_.index(); }

    friend bool operator==(const Value& a, const Value& b) { return a.storage_ == b.storage_; }

private:
    Storage storage_;
};

// A method name plus its single argument: the form of every call and event on the channel.
struct MethodCall {
    std::string method;
    Value argument;
};

}  // namespace tocko::channel
