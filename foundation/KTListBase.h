#pragma once
#include <cstdint>

// The untyped core of the list templates: the claim flags of their iteration
// cursors and the counts. A list allows as many simultaneous walks as it has
// cursors; a walk that finds every cursor claimed gets none and yields nothing.
class KTListBase {
public:
    static constexpr int MaxCursors = 5;

    virtual ~KTListBase() = default;
    // Claims the lowest free cursor; false (and nothing claimed) when all are taken.
    virtual bool AcquireCursor(int& index);
    virtual void ReleaseCursor(int index);
    virtual void LockIteration() { ++activeIterations; }
    virtual void UnlockIteration() { --activeIterations; }

    int32_t GetCount() const { return count; }
    bool IsEmpty() const { return count == 0; }
    int32_t GetActiveIterations() const { return activeIterations; }

protected:
    explicit KTListBase(int cursorCount);
    KTListBase(const KTListBase&) = delete;
    KTListBase& operator=(const KTListBase&) = delete;

    bool IsValidCursor(int index) const { return index >= 0 && index < cursorCount && inUse[index]; }

    // Where each cursor stands. A cursor whose node was removed under it is
    // detached: it remembers the neighbours, so the walk goes on from there.
    struct CursorPosition {
        void* node = nullptr;
        void* next = nullptr;
        void* prev = nullptr;
        bool detached = false;
    };
    CursorPosition cursor[MaxCursors];
    int32_t count = 0;

    // Puts a claimed cursor on a node (null: past the end) and hands out its value.
    template <class Node, class T>
    bool StandOn(int index, Node* node, T& out) {
        if (!IsValidCursor(index))
            return false;
        cursor[index] = CursorPosition{node};
        if (!node)
            return false;
        out = node->value;
        return true;
    }
    // The node after (before) the one a valid cursor stands on, or the
    // neighbour a detached cursor remembers.
    template <class Node>
    Node* Following(int index) const {
        const CursorPosition& c = cursor[index];
        return c.detached ? static_cast<Node*>(c.next) : (c.node ? static_cast<Node*>(c.node)->next : nullptr);
    }
    template <class Node>
    Node* Preceding(int index) const {
        const CursorPosition& c = cursor[index];
        return c.detached ? static_cast<Node*>(c.prev) : (c.node ? static_cast<Node*>(c.node)->prev : nullptr);
    }

private:
    int cursorCount;
    uint8_t inUse[MaxCursors] = {};
    int32_t activeIterations = 0;
};
