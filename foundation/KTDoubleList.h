#pragma once
#include "foundation/KTListBase.h"

// Doubly linked list of values with N iteration cursors. Values are held by
// value and compared with their own operator==.
template <class T, int N = 1>
class KTDoubleList : public KTListBase {
public:
    using Value = T;

    KTDoubleList() : KTListBase(N) {}
    ~KTDoubleList() override { RemoveAll(); }

    // Before the first node holding `before` (searched from the front); in front
    // without one; at the end when no node holds it.
    void InsertBefore(const T& value, const T* before = nullptr) {
        Node* node = new Node{value};
        Node* at = before ? FindFromFront(*before) : first;
        if (before && !at)
            LinkAfter(node, last);
        else
            LinkBefore(node, at);
    }

    // After the first node holding `after` (searched from the back); at the end
    // without one; in front when no node holds it.
    void InsertAfter(const T& value, const T* after = nullptr) {
        Node* node = new Node{value};
        Node* at = after ? FindFromBack(*after) : last;
        if (after && !at)
            LinkBefore(node, first);
        else
            LinkAfter(node, at);
    }

    void Append(const T& value) { InsertAfter(value); }

    bool Remove(const T& value) {
        Node* node = FindFromFront(value);
        if (!node)
            return false;
        Unlink(node);
        return true;
    }

    void RemoveAll() {
        while (first)
            Unlink(first);
    }

    bool Contains(const T& value) const { return FindFromFront(value) != nullptr; }
    T* GetFirst() { return first ? &first->value : nullptr; }

    // Walks through a claimed cursor: First/Next forward, Last/Prev backward.
    bool First(T& out, int index) { return StandOn(index, first, out); }
    bool Last(T& out, int index) { return StandOn(index, last, out); }
    bool Next(T& out, int index) { return IsValidCursor(index) && StandOn(index, Following<Node>(index), out); }
    bool Prev(T& out, int index) { return IsValidCursor(index) && StandOn(index, Preceding<Node>(index), out); }

private:
    struct Node {
        T value;
        Node* next = nullptr;
        Node* prev = nullptr;
    };

    Node* FindFromFront(const T& value) const {
        for (Node* n = first; n; n = n->next)
            if (n->value == value)
                return n;
        return nullptr;
    }
    Node* FindFromBack(const T& value) const {
        for (Node* n = last; n; n = n->prev)
            if (n->value == value)
                return n;
        return nullptr;
    }

    // Before `at`, or at the end when `at` is null.
    void LinkBefore(Node* node, Node* at) {
        if (!at) {
            LinkAfter(node, last);
            return;
        }
        node->next = at;
        node->prev = at->prev;
        (at->prev ? at->prev->next : first) = node;
        at->prev = node;
        ++count;
    }
    // After `at`, or in front when `at` is null.
    void LinkAfter(Node* node, Node* at) {
        if (!at) {
            node->next = first;
            (first ? first->prev : last) = node;
            first = node;
            ++count;
            return;
        }
        node->prev = at;
        node->next = at->next;
        (at->next ? at->next->prev : last) = node;
        at->next = node;
        ++count;
    }

    void Unlink(Node* node) {
        DetachCursorsFrom(node);
        (node->prev ? node->prev->next : first) = node->next;
        (node->next ? node->next->prev : last) = node->prev;
        --count;
        delete node;
    }

    // A walk standing on (or next to) a removed node goes on with its neighbours.
    void DetachCursorsFrom(Node* node) {
        for (CursorPosition& c : cursor) {
            if (c.node == node && !c.detached)
                c = CursorPosition{nullptr, node->next, node->prev, true};
            else if (c.detached) {
                if (c.next == node)
                    c.next = node->next;
                if (c.prev == node)
                    c.prev = node->prev;
            }
        }
    }

    Node* first = nullptr;
    Node* last = nullptr;
};
