#pragma once

// A scoped walk over a KTList or KTDoubleList: claims a cursor of the list on
// construction and gives it back at scope end, so a walk left by an exception
// frees its cursor. When the list had no free cursor the walk yields nothing.
template <class List>
class KTListCursor {
public:
    using Value = typename List::Value;

    explicit KTListCursor(List& list) : list(list) { Acquire(); }
    ~KTListCursor() { Release(); }
    KTListCursor(const KTListCursor&) = delete;
    KTListCursor& operator=(const KTListCursor&) = delete;

    bool Acquire() {
        if (!held)
            held = list.AcquireCursor(index);
        return held;
    }
    void Release() {
        if (held)
            list.ReleaseCursor(index);
        held = false;
    }
    bool IsHeld() const { return held; }

    bool First(Value& out) { return held && list.First(out, index); }
    bool Next(Value& out) { return held && list.Next(out, index); }
    bool Last(Value& out) { return held && list.Last(out, index); }
    bool Prev(Value& out) { return held && list.Prev(out, index); }

private:
    List& list;
    int index = -1;
    bool held = false;
};
