#pragma once
#include <cstddef>

#include "foundation/VRSException.h"

// Owning pointer: deletes its object on Reset and at scope end; hand the
// object over with Release().
//
// Destructors in this project do not throw: they keep the default noexcept,
// so a throw from one ends the process, and one whose clean-up can fail
// catches inside itself. Reset and the array form rely on it: a delete that
// threw would leave the rest of an array undestroyed. The owner's destructor
// must not throw either, so it runs Reset behind a guard that swallows
// everything (even from a destructor declared noexcept(false)), deleting a
// reported exception thrown by pointer.
template <class T>
class KTAutoPtr {
public:
    explicit KTAutoPtr(T* object = nullptr) : object(object) {}
    virtual ~KTAutoPtr() { ResetSwallowing(); }
    KTAutoPtr(const KTAutoPtr&) = delete;
    KTAutoPtr& operator=(const KTAutoPtr&) = delete;

    virtual void Reset(T* replacement = nullptr) {
        T* old = object;
        object = replacement;
        Destroy(old);
    }
    T* Release() {
        T* handed = object;
        object = nullptr;
        return handed;
    }
    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

protected:
    virtual void Destroy(T* old) { delete old; }

    // Reset for destructors: nothing escapes, and what was thrown by pointer
    // is deleted.
    void ResetSwallowing() noexcept {
        VRSRunSwallowing([this] { Reset(); });
    }

private:
    T* object;
};

// The array form.
template <class T>
class KTAutoArrayPtr : public KTAutoPtr<T> {
public:
    explicit KTAutoArrayPtr(T* array = nullptr) : KTAutoPtr<T>(array) {}
    // Frees the array here: the base's destructor would free it as one object.
    ~KTAutoArrayPtr() override { this->ResetSwallowing(); }
    T& operator[](size_t i) const { return this->Get()[i]; }

protected:
    void Destroy(T* old) override { delete[] old; }
};
