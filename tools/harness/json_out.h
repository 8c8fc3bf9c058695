// A very small JSON writer for the harness's state dumps: objects and arrays
// nest, commas are placed by the writer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Streams JSON to a FILE as the calls arrive, building nothing in memory. JsonStart must come
// first; begin and end calls then move depth up and down, and needComma records for the current
// level whether something was already written there. A value with a key goes through JsonKey and
// one without goes through JsonSeparate, so the comma lands before a member, not after it.
// Matching brackets are left to the caller.
struct JsonOut {
    FILE* file;
    int depth;
    bool needComma[32];
};

inline void JsonStart(JsonOut& out, FILE* file) {
    out.file = file;
    out.depth = 0;
    // Deeper levels need no clearing here, since JsonOpen resets each one on entry.
    out.needComma[0] = false;
}

inline void JsonSeparate(JsonOut& out) {
    if (out.needComma[out.depth]) fputc(',', out.file);
    out.needComma[out.depth] = true;
}

inline void JsonString(JsonOut& out, const char* text) {
    fputc('"', out.file);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        if (*p == '"' || *p == '\\')
            fprintf(out.file, "\\%c", *p);
        else if (*p < 0x20 || *p >= 0x7F)
            fprintf(out.file, "\\u%04x", *p);   // game texts are Shift-JIS: kept byte by byte
        else
            fputc(*p, out.file);
    }
    fputc('"', out.file);
}

inline void JsonKey(JsonOut& out, const char* key) {
    JsonSeparate(out);
    JsonString(out, key);
    fputc(':', out.file);
    out.needComma[out.depth] = true;
}

inline void JsonOpen(JsonOut& out, char bracket) {
    fputc(bracket, out.file);
    if (out.depth < 31) out.depth++;
    out.needComma[out.depth] = false;
}

// The parent's needComma was set when this container began, so the next sibling gets its comma.
inline void JsonClose(JsonOut& out, char bracket) {
    fputc(bracket, out.file);
    if (out.depth > 0) out.depth--;
}

inline void JsonBeginObject(JsonOut& out, const char* key = nullptr) {
    if (key) JsonKey(out, key); else JsonSeparate(out);
    JsonOpen(out, '{');
}
inline void JsonEndObject(JsonOut& out) { JsonClose(out, '}'); }

inline void JsonBeginArray(JsonOut& out, const char* key = nullptr) {
    if (key) JsonKey(out, key); else JsonSeparate(out);
    JsonOpen(out, '[');
}
inline void JsonEndArray(JsonOut& out) { JsonClose(out, ']'); }

// key may be nullptr for an array element.
inline void JsonInt(JsonOut& out, const char* key, int64_t value) {
    if (key) JsonKey(out, key); else JsonSeparate(out);
    fprintf(out.file, "%lld", static_cast<long long>(value));
}

// An array of integers of any width.
template <typename T>
void JsonInts(JsonOut& out, const char* key, const T* values, int count) {
    JsonBeginArray(out, key);
    // A count of 0 skips the loop and leaves an empty array.
    for (int i = 0; i < count; i++) JsonInt(out, nullptr, values[i]);
    JsonEndArray(out);
}

template <typename T, size_t N>
void JsonInts(JsonOut& out, const char* key, const T (&values)[N]) {
    JsonInts(out, key, values, static_cast<int>(N));
}

inline void JsonDouble(JsonOut& out, const char* key, double value) {
    if (key) JsonKey(out, key); else JsonSeparate(out);
    // Seventeen significant digits are enough to read back the same double.
    fprintf(out.file, "%.17g", value);
}

inline void JsonText(JsonOut& out, const char* key, const char* text) {
    if (key) JsonKey(out, key); else JsonSeparate(out);
    JsonString(out, text);
}
