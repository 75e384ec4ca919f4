/*
 * Stands in for a windowing backend under test. Boxes and file dialogs are recorded rather than
 * shown, and dialog answers come from a queue. RunLoop drives messages and timers until the
 * application terminates or a real-time limit passes. ApplicationScope installs a fresh
 * application, on this backend and a manual clock, as the global Application and restores the
 * previous one at its end.
 */
#include "platform/ui/headless.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace ui {

void HeadlessBackend::ShowBox(BoxKind kind, const std::string& text) {
    const Box box{kind, text};
    boxes_.push_back(box);
    if (echo_) std::cerr << "[" << BoxKindName(kind) << "] " << text << std::endl;
    const ModalScope open;
    if (while_open_) while_open_(box);
    // The box is modal: the loop goes on underneath it. Boxes opened by what runs
    // meanwhile do the same, up to a depth that stops a timer whose handler opens a
    // box from opening boxes without end.
    constexpr int kMaxNestedBoxes = 8;
    if (open_boxes_ >= kMaxNestedBoxes) return;
    ++open_boxes_;
    // The guard lowers the depth again on every way out, including an exception from a handler
    // that ProcessMessages runs.
    struct Close {
        int& n;
        ~Close() { --n; }
    } close{open_boxes_};
    TApplication& app = *Application;
    app.ProcessMessages();
    // On the manual clock the box counts as open for box_open_ms_ milliseconds and the clock moves
    // on by that much; zero or less leaves the clock alone.
    if (app.UsesManualClock() && box_open_ms_ > 0) app.AdvanceClock(box_open_ms_);
}

void HeadlessBackend::PaintNow() {
    ++paint_now_count_;
    if (on_paint_now_) on_paint_now_();
}

std::optional<std::string> HeadlessBackend::ChooseFile(const FileRequest& request) {
    const ModalScope open;
    file_requests_.push_back(request);
    std::optional<std::string> answer;
    // An empty answer queue means a cancelled dialog: nullopt.
    if (!file_answers_.empty()) {
        answer = file_answers_.front();
        file_answers_.pop_front();
    }
    if (echo_) std::cerr << "[open dialog] " << (answer ? *answer : std::string("cancelled")) << std::endl;
    return answer;
}

std::vector<HeadlessBackend::Box> HeadlessBackend::TakeBoxes() {
    std::vector<Box> taken;
    taken.swap(boxes_);
    return taken;
}

void HeadlessBackend::RunLoop(TApplication& app) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    while (!app.Terminated()) {
        app.ProcessMessages();
        if (app.Terminated()) break;
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count();
        // The limit is measured in real time, not on the application's clock, so a manual clock
        // that keeps advancing cannot keep the loop going.
        if (spent >= loop_limit_ms_) {
            if (echo_) std::cerr << "[headless] loop stopped after " << spent << " ms" << std::endl;
            app.Terminate();
            break;
        }
        const auto due = app.NextTimerDue();
        if (app.UsesManualClock() && due) {
            // On the manual clock the loop jumps to the next timer instead of waiting. For
            // example, due 1500 and now 1200 advances 300; an overdue timer advances 0.
            app.AdvanceClock(std::max<std::int64_t>(*due - app.NowMs(), 0));
        } else {
            std::int64_t wait = 5;
            // Otherwise the loop sleeps at most 5 ms: a timer due in 2 ms gives 2, and an overdue
            // one gives 0.
            if (due) wait = std::clamp<std::int64_t>(*due - app.NowMs(), 0, wait);
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        }
    }
}

ApplicationScope::ApplicationScope()
    : previous_(Application), backend_(std::make_unique<HeadlessBackend>()), app_(std::make_unique<TApplication>()) {
    app_->SetBackend(backend_.get());
    app_->UseManualClock(0);
    Application = app_.get();
}

ApplicationScope::~ApplicationScope() {
    // The application goes first, while its backend still exists and before Application points
    // back at the previous one.
    app_.reset();
    Application = previous_;
}

}  // namespace ui
