#pragma once
#include <cstddef>

#include "foundation/VRSException.h"

// Owning pointer: deletes its object on Reset and at scope end. The destructor
// swallows whatever the object's destructor throws; a reported exception thrown
// by pointer is deleted on the way. Hand the object over with Release().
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

    // Reset for destructors: nothing escapes, and a reported exception thrown
    // by pointer is deleted.
    void ResetSwallowing() noexcept {
        try {
            Reset();
        } catch (VRSException* reported) {
            delete reported;
        } catch (...) {
        }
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
