#pragma once
#include <cstdint>

// An owned 8-bit string. Length 0 is the empty string, whether or not a buffer
// is held; copies never share their buffer.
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
    // Takes over a terminated buffer of newLength characters from new[].
    void Adopt(char* newBuffer, int32_t newLength) { Take(newBuffer, newLength); }

private:
    void Append(const char* text, int32_t count);
    void Take(char* newBuffer, int32_t newLength);

    char* buffer = nullptr;
    int32_t length = 0;
};
