#include "foundation/KTString.h"

#include <atomic>
#include <cstring>

namespace {

int32_t TextLength(const char* text) {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

// The buffers of the strings dropped last, kept for the strings made next.
// A spare serves only a string that needs at least half of it, so a string
// never holds much more than its text, and only buffers of up to LargestKept
// bytes are kept, so the spares never hold more than Slots x LargestKept
// bytes. Strings live on the player's one thread; should another thread make
// or drop one while the spares are in use, it goes to the heap instead, so
// they need no lock. Constant-initialised and without a destructor, the
// spares serve the strings of static objects too; what they hold when the
// program ends goes with the process.
class SpareBuffers {
public:
    // A buffer of at least `needed` bytes: the newest spare that fits, else a
    // new one from the heap.
    char* Take(size_t needed, size_t& capacity) {
        if (char* spare = TakeSpare(needed, capacity))
            return spare;
        char* fresh = new char[needed];
        capacity = needed;
        return fresh;
    }

    // Keeps a buffer of a dropped string, making room by freeing the oldest.
    void Give(char* buffer, size_t capacity) {
        if (!buffer)
            return;
        if (capacity <= LargestKept) {
            Claim claim(busy);
            if (claim.Held()) {
                if (count == Slots) {
                    delete[] spares[0].buffer;
                    RemoveAt(0);
                }
                spares[count++] = {buffer, capacity};
                return;
            }
        }
        delete[] buffer;
    }

private:
    static constexpr int Slots = 8;
    static constexpr size_t LargestKept = 16 * 1024;

    struct Spare {
        char* buffer;
        size_t capacity;
    };

    // The spares for the length of a scope, unless another thread has them.
    class Claim {
    public:
        explicit Claim(std::atomic_flag& flag) : flag(flag), held(!flag.test_and_set(std::memory_order_acquire)) {}
        ~Claim() {
            if (held)
                flag.clear(std::memory_order_release);
        }
        bool Held() const { return held; }

    private:
        std::atomic_flag& flag;
        bool held;
    };

    char* TakeSpare(size_t needed, size_t& capacity) {
        Claim claim(busy);
        if (!claim.Held())
            return nullptr;
        for (int i = count - 1; i >= 0; --i) {
            if (spares[i].capacity >= needed && spares[i].capacity / 2 <= needed) {
                char* found = spares[i].buffer;
                capacity = spares[i].capacity;
                RemoveAt(i);
                return found;
            }
        }
        return nullptr;
    }

    // The spares stay in the order they were given, oldest first.
    void RemoveAt(int index) {
        for (int i = index; i + 1 < count; ++i)
            spares[i] = spares[i + 1];
        --count;
    }

    std::atomic_flag busy;
    Spare spares[Slots] = {};
    int count = 0;
};

constinit SpareBuffers spareBuffers;

} // namespace

KTString::KTString(const char* text) {
    if (text)
        CopyIn(text, TextLength(text));
}

KTString::KTString(const char* bytes, int32_t count) { Assign(bytes, count); }

KTString::KTString(const KTString& other) {
    if (other.length > 0)
        CopyIn(other.buffer, other.length);
}

KTString::KTString(KTString&& other) noexcept
    : buffer(other.buffer), length(other.length), capacity(other.capacity) {
    other.buffer = nullptr;
    other.length = 0;
    other.capacity = 0;
}

KTString::~KTString() { spareBuffers.Give(buffer, capacity); }

// Assignment copies before it lets the old buffer go, so a string may be
// assigned itself or a part of its own text.
KTString& KTString::operator=(const char* text) {
    if (!text || !*text)
        Clear();
    else
        CopyIn(text, TextLength(text));
    return *this;
}

KTString& KTString::operator=(const KTString& other) {
    if (this == &other)
        return *this;
    if (other.length == 0)
        Clear();
    else
        CopyIn(other.buffer, other.length);
    return *this;
}

KTString& KTString::operator=(KTString&& other) noexcept {
    if (this != &other) {
        Take(other.buffer, other.length, other.capacity);
        other.buffer = nullptr;
        other.length = 0;
        other.capacity = 0;
    }
    return *this;
}

// The characters after a NUL could never be seen, so only those before it
// are copied; the string still holds a buffer when the first byte is NUL.
void KTString::Assign(const char* bytes, int32_t count) {
    if (count <= 0 || !bytes) {
        Clear();
        return;
    }
    const void* nul = std::memchr(bytes, '\0', static_cast<size_t>(count));
    CopyIn(bytes, nul ? static_cast<int32_t>(static_cast<const char*>(nul) - bytes) : count);
}

KTString& KTString::operator+=(const KTString& other) {
    Append(other.buffer, other.length);
    return *this;
}

KTString& KTString::operator+=(const char* text) {
    Append(text, TextLength(text));
    return *this;
}

// A terminated buffer for count characters, not yet set.
char* KTString::NewText(size_t count, size_t& newCapacity) {
    char* text = spareBuffers.Take(count + 1, newCapacity);
    text[count] = '\0';
    return text;
}

void KTString::CopyIn(const char* bytes, int32_t count) {
    size_t newCapacity = 0;
    char* copy = NewText(static_cast<size_t>(count), newCapacity);
    std::memcpy(copy, bytes, static_cast<size_t>(count));
    Take(copy, count, newCapacity);
}

// One new buffer for the sum; the old one goes only after the copy succeeded,
// so an allocation failure leaves the string as it was.
void KTString::Append(const char* text, int32_t count) {
    if (count <= 0)
        return;
    const size_t total = static_cast<size_t>(length) + static_cast<size_t>(count);
    size_t newCapacity = 0;
    char* joined = NewText(total, newCapacity);
    if (length > 0)
        std::memcpy(joined, buffer, static_cast<size_t>(length));
    std::memcpy(joined + length, text, static_cast<size_t>(count));
    Take(joined, static_cast<int32_t>(total), newCapacity);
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

void KTString::Clear() { Take(nullptr, 0, 0); }

char* KTString::PrepareText(int32_t count) {
    if (count <= 0) {
        Clear();
        return nullptr;
    }
    size_t newCapacity = 0;
    char* text = NewText(static_cast<size_t>(count), newCapacity);
    Take(text, count, newCapacity);
    return text;
}

void KTString::Take(char* newBuffer, int32_t newLength, size_t newCapacity) {
    spareBuffers.Give(buffer, capacity);
    buffer = newBuffer;
    length = newLength;
    capacity = newCapacity;
}
