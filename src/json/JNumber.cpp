/*
 * Compares, prints and converts the four number kinds through one template, branching at compile
 * time between whole numbers and fractions. AsInt and AsLong both go through ToInteger, which
 * holds the range rules.
 */
#include "json/JNumber.h"

#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

#include "json/JsonCulture.h"
#include "json/JsonWriter.h"

namespace tabby {

template <class T>
bool JNumber<T>::Equals(const JToken& other) const {
    // The kinds must match exactly: a JInt 1 is not equal to a JLong 1. The type test comes first,
    // as the cast relies on it.
    return typeid(other) == typeid(*this) && static_cast<const JNumber&>(other).value == value;
}

template <class T>
size_t JNumber<T>::GetHashCode() const {
    return std::hash<T>()(value);
}

template <class T>
std::string JNumber<T>::ToString() const {
    if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else {
        return JsonCulture::Current().Format(value);
    }
}

template <class T>
template <class I>
I JNumber<T>::ToInteger() const {
    if constexpr (std::is_integral_v<T>) {
        // Narrowing keeps the low bits.
        return static_cast<I>(value);
    } else {
        if (std::isnan(value)) {
            return 0;
        }
        // The limits of I as T: the upper one rounds up to a power of two, out of range itself.
        constexpr T lower = static_cast<T>(std::numeric_limits<I>::min());
        // For float and int32_t, 2147483647 becomes 2147483648, hence >= below.
        constexpr T upper = static_cast<T>(std::numeric_limits<I>::max());
        if (value <= lower) {
            return std::numeric_limits<I>::min();
        }
        if (value >= upper) {
            return std::numeric_limits<I>::max();
        }
        // Strictly inside the limits here, so the cast is defined: -2.7 gives -2.
        return static_cast<I>(value);
    }
}

template <class T>
int32_t JNumber<T>::AsInt() const {
    return ToInteger<int32_t>();
}

template <class T>
int64_t JNumber<T>::AsLong() const {
    return ToInteger<int64_t>();
}

template <class T>
void JNumber<T>::Write(JsonWriter& writer) const {
    writer.Write(value);
}

template class JNumber<int32_t>;
template class JNumber<int64_t>;
template class JNumber<float>;
template class JNumber<double>;

}  // namespace tabby
