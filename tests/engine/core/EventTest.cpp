/*
 * Pins down what happens to an Event's handler list when handlers change it, above all during a
 * raise. Handlers append to a shared list of strings, and the tests compare that list to see who
 * was called, in which order and with which value. A raise works on the list as it stood when it
 * began, so changes show from the next raise on, nested ones included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace engine;

namespace {

// Both pointers are borrowed from the test, which keeps the event and the list alive while the
// listener is in use.
struct Listener {
    Event<int>* event = nullptr;
    std::vector<std::string>* calls = nullptr;
    std::string label;
    void OnValue(int v) { calls->push_back(label + std::to_string(v)); }
    void OnValueAndLeave(int v) {
        calls->push_back(label + std::to_string(v));
        event->Remove(this, &Listener::OnValueAndLeave);
    }
};

}  // namespace

TEST(EventTest, AHandlerMayRemoveItselfOrOthersWhileTheEventIsRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    Listener a{&event, &calls, "a"}, b{&event, &calls, "b"}, c{&event, &calls, "c"};
    event.Add(&a, &Listener::OnValueAndLeave);
    event.Add([&](int v) {
        calls.push_back("x" + std::to_string(v));
        event.Remove(&c, &Listener::OnValue);  // still called this time: the raise walks the list as it was
        event.Add(&b, &Listener::OnValue);     // not called until the next raise
    });
    event.Add(&c, &Listener::OnValue);

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "x1", "c1"}));
    calls.clear();
    // The first raise left the lambda and b in the list. The lambda asks for b again during this
    // raise, yet b2 is recorded just once.
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x2", "b2"}));
}

TEST(EventTest, RemoveMatchesObjectAndMethodAndSetReplacesTheList) {
    Event<int> event;
    std::vector<std::string> calls;
    Listener a{&event, &calls, "a"}, b{&event, &calls, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&b, &Listener::OnValue);
    event.Remove(&a, &Listener::OnValueAndLeave);  // other method: nothing removed
    EXPECT_EQ(event.Count(), 2);
    event.Remove(&a, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(calls, std::vector<std::string>{"b1"});
    // Set drops b as well, so the next raise reaches a alone.
    event.Set(&a, &Listener::OnValue);
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, std::vector<std::string>{"a2"});
}

TEST(EventTest, NestedRaiseSeesRemovalsMadeBeforeIt) {
    Event<int> event;
    std::vector<std::string> calls;
    // The first handler captures this by reference, because the id exists only once the second
    // handler is added.
    int idB = 0;
    event.Add([&](int v) {
        calls.push_back("a" + std::to_string(v));
        // The check on the value keeps the nested raise from raising again without end.
        if (v == 1) {
            event.Remove(idB);
            event.Raise(2);
        }
    });
    idB = event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(1);
    // The inner raise starts after b was removed and calls only a, giving a2. The outer one still
    // walks its earlier list and reaches b afterwards, giving b1.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a2", "b1"}));
}
