#include "foundation/KTString.h"

#include <cstring>

namespace {

int32_t TextLength(const char* text) {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// A new terminated buffer holding count bytes of bytes; the caller owns it.
char* CopyOf(const char* bytes, int32_t count) {
    char* copy = new char[static_cast<size_t>(count) + 1];
    std::memcpy(copy, bytes, static_cast<size_t>(count));
    copy[count] = '\0';
    return copy;
}

} // namespace

KTString::KTString(const char* text) {
    if (text)
        Take(CopyOf(text, TextLength(text)), TextLength(text));
}

KTString::KTString(const char* bytes, int32_t count) { Assign(bytes, count); }

KTString::KTString(const KTString& other) {
    if (other.length > 0)
        Take(CopyOf(other.buffer, other.length), other.length);
}

KTString::KTString(KTString&& other) noexcept : buffer(other.buffer), length(other.length) {
    other.buffer = nullptr;
    other.length = 0;
}

KTString::~KTString() { delete[] buffer; }

// Assignment copies before it frees, so a string may be assigned itself or a
// part of its own text.
KTString& KTString::operator=(const char* text) {
    if (!text || !*text) {
        Clear();
        return *this;
    }
    Take(CopyOf(text, TextLength(text)), TextLength(text));
    return *this;
}

KTString& KTString::operator=(const KTString& other) {
    if (this == &other)
        return *this;
    if (other.length == 0) {
        Clear();
        return *this;
    }
    Take(CopyOf(other.buffer, other.length), other.length);
    return *this;
}

KTString& KTString::operator=(KTString&& other) noexcept {
    if (this != &other) {
        delete[] buffer;
        buffer = other.buffer;
        length = other.length;
        other.buffer = nullptr;
        other.length = 0;
    }
    return *this;
}

void KTString::Assign(const char* bytes, int32_t count) {
    if (count <= 0 || !bytes) {
        Clear();
        return;
    }
    char* copy = CopyOf(bytes, count);
    Take(copy, TextLength(copy));
}

KTString& KTString::operator+=(const KTString& other) {
    Append(other.buffer, other.length);
    return *this;
}

KTString& KTString::operator+=(const char* text) {
    Append(text, TextLength(text));
    return *this;
}

// One new buffer for the sum; the old one goes only after the copy succeeded,
// so an allocation failure leaves the string as it was.
void KTString::Append(const char* text, int32_t count) {
    if (count <= 0)
        return;
    const int64_t total = int64_t(length) + count;
    char* joined = new char[static_cast<size_t>(total) + 1];
    if (length > 0)
        std::memcpy(joined, buffer, static_cast<size_t>(length));
    std::memcpy(joined + length, text, static_cast<size_t>(count));
    joined[total] = '\0';
    Take(joined, static_cast<int32_t>(total));
}

bool KTString::operator==(const KTString& other) const {
    if (length != other.length)
        return false;
    return length == 0 || std::memcmp(buffer, other.buffer, static_cast<size_t>(length)) == 0;
}

bool KTString::operator==(const char* text) const {
    const bool textEmpty = !text || !*text;
    if (length == 0 || textEmpty)
        return length == 0 && textEmpty;
    return std::strcmp(buffer, text) == 0;
}

void KTString::Clear() {
    delete[] buffer;
    buffer = nullptr;
    length = 0;
}

void KTString::Take(char* newBuffer, int32_t newLength) {
    delete[] buffer;
    buffer = newBuffer;
    length = newLength;
}
