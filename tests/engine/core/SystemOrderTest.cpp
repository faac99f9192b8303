/*
 * Checks the order in which Runtime calls its systems within a frame, and that the order holds
 * when systems come and go in the middle of a phase. Small recording systems append a line per
 * hook to one shared journal, which is then compared with the expected sequence. A frame runs one
 * phase across the systems before it starts the next: platform events, render, frame end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Writes "name.phase" for each hook it runs; onEvents runs inside its platform-events hook.
struct Journaling : FrameSystem {
    // The reference member binds to the caller's vector, so several systems write one common
    // sequence; that vector must outlive them.
    Journaling(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void OnPlatformEvents() override {
        journal.push_back(name + ".events");
        // Runs after the entry is written, so a system that removes itself here has still left its
        // line.
        if (onEvents) onEvents();
    }
    void OnRender() override { journal.push_back(name + ".render"); }
    void OnFrameEnd() override { journal.push_back(name + ".end"); }
    std::vector<std::string>& journal;
    std::string name;
    std::function<void()> onEvents;
};

}  // namespace

TEST(SystemOrderTest, SystemsRunInTheirSlotsOrderWhateverOrderTheyWereAddedIn) {
    Runtime runtime;
    std::vector<std::string> journal;
    Journaling web(journal, "web"), ui(journal, "ui"), bot(journal, "bot"), script(journal, "script"),
        secondScript(journal, "script2"), input(journal, "input");
    runtime.AddSystem(&web, SystemOrder::WebQueue);
    runtime.AddSystem(&ui, SystemOrder::Ui);
    runtime.AddSystem(&bot, SystemOrder::Bot);
    runtime.AddSystem(&script, SystemOrder::Script);
    runtime.AddSystem(&secondScript, SystemOrder::Script);  // one slot: the order they were added in
    runtime.AddSystem(&input, SystemOrder::PlatformInput);
    runtime.AddSystem(&input, SystemOrder::WebQueue);  // already there: stays where it is
    runtime.Frame(0.02);
    const std::vector<std::string> expected{
        "input.events", "script.events", "script2.events", "bot.events", "ui.events", "web.events",
        "input.render", "script.render", "script2.render", "bot.render", "ui.render", "web.render",
        "input.end",    "script.end",    "script2.end",    "bot.end",    "ui.end",    "web.end"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    runtime.RemoveSystem(&script);
    runtime.Frame(0.02);
    EXPECT_EQ(journal.front(), "input.events");
    EXPECT_EQ(journal[1], "script2.events");
    // Five systems remain, with three hooks each: 15 lines.
    EXPECT_EQ(journal.size(), 15u);
}

TEST(SystemOrderTest, AddingOrRemovingDuringAPhaseNeitherSkipsNorRepeatsAnother) {
    struct Case {
        const char* what;
        std::function<void(Runtime&, Journaling& self, Journaling& other)> during;
        std::vector<std::string> firstFrame;  // platform events only
    };
    // The hook fires while "self" is running. A system added to an earlier slot misses this phase,
    // because that slot has been passed, while one added to a later slot still gets its turn. In
    // each case "first" must not run twice and "web" must not be skipped.
    const std::vector<Case> cases{
        {"adds one to an earlier slot",
         [](Runtime& r, Journaling&, Journaling& other) { r.AddSystem(&other, SystemOrder::PlatformInput); },
         {"first.events", "self.events", "web.events"}},
        {"adds one to a later slot",
         [](Runtime& r, Journaling&, Journaling& other) { r.AddSystem(&other, SystemOrder::Bot); },
         {"first.events", "self.events", "other.events", "web.events"}},
        {"removes itself",
         [](Runtime& r, Journaling& self, Journaling&) { r.RemoveSystem(&self); },
         {"first.events", "self.events", "web.events"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime runtime;
        std::vector<std::string> journal;
        Journaling first(journal, "first"), self(journal, "self"), other(journal, "other"), web(journal, "web");
        runtime.AddSystem(&first, SystemOrder::PlatformInput);
        runtime.AddSystem(&self, SystemOrder::Script);
        runtime.AddSystem(&web, SystemOrder::WebQueue);
        // Makes the change once, so a wrongly repeated call would show up as an extra
        // "self.events" and not as a second add or remove.
        bool done = false;
        self.onEvents = [&] {
            if (done) return;
            done = true;
            c.during(runtime, self, other);
        };
        runtime.Frame(0.02);
        std::vector<std::string> events;
        // Keeps the platform-events lines, since a system added mid-frame may also write lines in
        // the later phases.
        for (const std::string& line : journal)
            if (line.ends_with(".events")) events.push_back(line);
        EXPECT_EQ(events, c.firstFrame);
        // In the last case "other" was never added, so this also calls RemoveSystem with an
        // unregistered system.
        runtime.RemoveSystem(&other);
    }
}
