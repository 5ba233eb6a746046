/*
 * Gives each number kind a small final class over a shared template that holds the payload and
 * does the conversions. The template answers the typed getters of a token from As methods and
 * ToString, so the Get and Opt forms follow the same rounding and range rules. The final classes
 * add just a constructor and Copy, which needs the concrete type.
 */
#pragma once

#include <cstdint>
#include <type_traits>

#include "json/JValue.h"

namespace tabby {

// The four number kinds share their conversions: whole numbers keep their low
// bits when narrowed, fractions are truncated toward zero (saturating at the
// limits of the target, NaN giving 0) and rounded to the nearest float.
template <class T>
class JNumber : public JValue {
public:
    JVariant Value() const override { return value; }
    bool Equals(const JToken& other) const override;
    size_t GetHashCode() const override;
    std::string ToString() const override;

    int32_t AsInt() const override;
    int64_t AsLong() const override;
    // Large whole numbers lose digits here: 16777217 becomes 16777216.
    float AsFloat() const override { return static_cast<float>(value); }
    double AsDouble() const override { return static_cast<double>(value); }
    // The optional always holds a value: a number out of range comes back saturated or narrowed,
    // not as nullopt.
    std::optional<int32_t> GetInt() const override { return AsInt(); }
    std::optional<int64_t> GetLong() const override { return AsLong(); }
    std::optional<float> GetFloat() const override { return AsFloat(); }
    std::optional<double> GetDouble() const override { return AsDouble(); }
    // A number can always be converted, so the fallback goes unused in these overloads.
    int32_t OptInt(int32_t) const override { return AsInt(); }
    int64_t OptLong(int64_t) const override { return AsLong(); }
    float OptFloat(float) const override { return AsFloat(); }
    double OptDouble(double) const override { return AsDouble(); }
    std::string OptString(std::string_view) const override { return ToString(); }

    void Write(JsonWriter& writer) const override;

    // Open to change in place; equality, hash and text then follow the new value.
    T value;

protected:
    explicit JNumber(T payload) : JValue(JType::Number), value(payload) {}

private:
    template <class I>
    I ToInteger() const;
};

class JInt final : public JNumber<int32_t> {
public:
    explicit JInt(int32_t payload = 0) : JNumber(payload) {}
    // The copy carries the value but not the name; whoever stores it names it.
    JTokenPtr Copy() const override { return std::make_shared<JInt>(value); }
};

class JLong final : public JNumber<int64_t> {
public:
    explicit JLong(int64_t payload = 0) : JNumber(payload) {}
    JTokenPtr Copy() const override { return std::make_shared<JLong>(value); }
};

class JFloat final : public JNumber<float> {
public:
    explicit JFloat(float payload = 0) : JNumber(payload) {}
    JTokenPtr Copy() const override { return std::make_shared<JFloat>(value); }
};

class JDouble final : public JNumber<double> {
public:
    explicit JDouble(double payload = 0) : JNumber(payload) {}
    JTokenPtr Copy() const override { return std::make_shared<JDouble>(value); }
};

// The member definitions are in the source file, which instantiates these four; another T would
// need a line in both places.
extern template class JNumber<int32_t>;
extern template class JNumber<int64_t>;
extern template class JNumber<float>;
extern template class JNumber<double>;

}  // namespace tabby
