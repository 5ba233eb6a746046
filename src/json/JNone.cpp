/*
 * Writes null; the cast picks the writer's C string overload.
 */
#include "json/JNone.h"

#include "json/JsonWriter.h"

namespace tabby {

void JNone::Write(JsonWriter& writer) const {
    writer.Write(static_cast<const char*>(nullptr));
}

}  // namespace tabby
