#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tabby {

// Streaming writer: turns write calls into JSON text, compact or pretty-printed
// (one line per member or element, indented with tab characters), and checks
// that the calls form one well-formed object or array. Numbers are written the
// same way whatever the display culture is: 3 as 3, a float 3 as 3.0, 1e21 as
// 1E+21. Text is escaped by UTF-16 unit: everything outside printable ASCII
// becomes \uXXXX.
class JsonWriter {
public:
    // Writes into the writer's own buffer.
    JsonWriter();
    // Appends to the given buffer, which must outlive the writer.
    explicit JsonWriter(std::string& buffer);
    // Writes to the stream, which must outlive the writer.
    explicit JsonWriter(std::ostream& stream);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    bool PrettyPrint() const { return _prettyPrint; }
    void SetPrettyPrint(bool pretty) { _prettyPrint = pretty; }
    // Tab characters per nesting level (4). Changing it re-indents what follows.
    int IndentValue() const { return _indentValue; }
    void SetIndentValue(int value);
    bool Validate() const { return _validate; }
    void SetValidate(bool validate) { _validate = validate; }

    void Write(bool value);
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    template <std::integral T>
        requires(!std::is_same_v<T, bool>)
    void Write(T value) {
        if constexpr (std::is_signed_v<T>) {
            Write(static_cast<int64_t>(value));
        } else {
            Write(static_cast<uint64_t>(value));
        }
    }
    // Non-finite numbers have no JSON form: they are written as null.
    void Write(float value);
    void Write(double value);
    void Write(std::string_view text);
    // A null pointer writes the literal null.
    void Write(const char* text);

    void WriteArrayStart();
    void WriteArrayEnd();
    void WriteObjectStart();
    void WriteObjectEnd();
    void WritePropertyName(std::string_view name);

    // Back to the initial state for the next value; empties the writer's buffer.
    void Reset();
    // The text of the writer's buffer; "" when it writes to a stream.
    std::string ToString() const;

private:
    struct WriterContext {
        int Count = 0;
        bool InArray = false;
        bool InObject = false;
        bool ExpectingValue = false;
    };
    enum class Condition { InArray, InObject, NotAProperty, Property, Value };

    // Counts the operation in the current context and validates it.
    // The contexts of a new writer: the root one alone.
    static std::vector<WriterContext> RootContext();
    void DoValidation(Condition condition);
    void Validate(Condition condition, const WriterContext& context) const;
    // DoValidation, then the comma, line feed and indentation that come before
    // a value, a property name or an opening bracket.
    void Begin(Condition condition);
    void PutIndent();
    void PutValue(std::string_view text);
    void EndValue();
    void PutString(std::string_view text);
    void Open(char bracket, bool array);
    void Close(char bracket);
    bool BufferEmpty() const;
    void Flush();

    std::string _ownBuffer;
    std::string* _out;
    std::ostream* _stream = nullptr;
    bool _streamWritten = false;
    std::vector<WriterContext> _contexts = RootContext();
    bool _hasReachedEnd = false;
    int _indentation = 0;
    int _indentValue = 4;
    bool _prettyPrint = false;
    bool _validate = true;
};

}  // namespace tabby
