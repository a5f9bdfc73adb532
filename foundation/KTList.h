#pragma once
#include "foundation/KTListBase.h"

// Singly linked list of values with N iteration cursors. Values are held by
// value and compared with their own operator==.
template <class T, int N = 1>
class KTList : public KTListBase {
public:
    using Value = T;

    KTList() : KTListBase(N) {}
    ~KTList() override { RemoveAll(); }

    // The list keeps its last node, so appending does not walk it.
    void Append(const T& value) {
        Node* node = new Node{value};
        (last ? last->next : first) = node;
        last = node;
        ++count;
    }

    void AddHead(const T& value) {
        first = new Node{value, first};
        if (!last)
            last = first;
        ++count;
    }

    // Removes the first node that holds the value.
    bool RemoveValue(const T& value) {
        for (Node *prev = nullptr, *node = first; node; prev = node, node = node->next) {
            if (node->value == value) {
                Unlink(prev, node);
                return true;
            }
        }
        return false;
    }

    void RemoveAll() {
        while (first)
            Unlink(nullptr, first);
    }

    bool GetAt(T& out, int32_t index) const {
        if (index < 0)
            return false;
        Node* n = first;
        for (; n && index > 0; --index)
            n = n->next;
        if (!n)
            return false;
        out = n->value;
        return true;
    }

    bool Contains(const T& value) const {
        for (Node* n = first; n; n = n->next)
            if (n->value == value)
                return true;
        return false;
    }

    // Walks through a claimed cursor.
    bool First(T& out, int index) { return StandOn(index, first, out); }
    bool Next(T& out, int index) { return IsValidCursor(index) && StandOn(index, Following<Node>(index), out); }

private:
    struct Node {
        T value;
        Node* next = nullptr;
    };

    // Unlinks node, whose predecessor is prev (null for the first node).
    void Unlink(Node* prev, Node* node) {
        // A walk standing on the removed node goes on with its successor.
        for (CursorPosition& c : cursor) {
            if (c.node == node && !c.detached)
                c = CursorPosition{nullptr, node->next, nullptr, true};
            else if (c.detached && c.next == node)
                c.next = node->next;
        }
        (prev ? prev->next : first) = node->next;
        if (node == last)
            last = prev;
        --count;
        delete node;
    }

    Node* first = nullptr;
    Node* last = nullptr;
};
