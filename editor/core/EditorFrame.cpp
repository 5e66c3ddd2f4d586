/*
 * Remembers the frame constructed last; only that frame's own destructor clears the pointer.
 */
#include "EditorFrame.h"

namespace {
EditorFrame* running = nullptr;
} // namespace

EditorFrame::EditorFrame() : QMainWindow(nullptr) {
    running = this;
}

EditorFrame::~EditorFrame() {
    if (running == this)
        running = nullptr;
}

EditorFrame* EditorFrame::instance() {
    return running;
}
