#pragma once
#include <cstddef>
#include <cstdint>

// An owned 8-bit string. Length 0 is the empty string, whether or not a buffer
// is held; copies never share their buffer.
// Strings are made and dropped all the time (every text of a record read,
// every value of an expression), and a heap allocation costs far more than
// copying a short text, so the buffers of dropped strings are kept for reuse
// (see KTString.cpp): a new string takes a kept buffer of a fitting size
// before it asks the heap.
class KTString {
public:
    KTString() = default;
    KTString(const char* text);
    KTString(const char* bytes, int32_t count);
    KTString(const KTString& other);
    KTString(KTString&& other) noexcept;
    ~KTString();

    KTString& operator=(const char* text);
    KTString& operator=(const KTString& other);
    KTString& operator=(KTString&& other) noexcept;

    // Copies count bytes; a NUL among them ends the string there.
    void Assign(const char* bytes, int32_t count);
    KTString& operator+=(const KTString& other);
    KTString& operator+=(const char* text);

    bool operator==(const KTString& other) const;
    bool operator!=(const KTString& other) const { return !(*this == other); }
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    void Clear();
    // Null for a string emptied by Clear; never null while the length is above 0.
    const char* GetText() const { return buffer; }
    // Never null: the empty text for an empty string.
    const char* CStr() const { return length > 0 ? buffer : ""; }
    int32_t GetLength() const { return length; }
    bool IsEmpty() const { return length == 0; }

protected:
    // Makes the string count characters long and terminated, and returns the
    // characters for the caller to fill in: until it has, they hold whatever
    // the buffer held. Allocation failure leaves the string as it was; a
    // count of 0 or less empties it and gives null.
    char* PrepareText(int32_t count);

private:
    static char* NewText(size_t count, size_t& newCapacity);
    void CopyIn(const char* bytes, int32_t count);
    void Append(const char* text, int32_t count);
    // Takes over newBuffer, of newCapacity bytes, holding newLength
    // characters; the old buffer goes back for reuse.
    void Take(char* newBuffer, int32_t newLength, size_t newCapacity);

    char* buffer = nullptr;
    int32_t length = 0;
    size_t capacity = 0; // bytes of the buffer, the NUL's included
};
