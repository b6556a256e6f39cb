#pragma once

// While one lives, refused keys do not beep each on their own: a paste that
// drops several characters sounds the beep once, when the group ends.
class BeepGroup {
public:
    BeepGroup();
    ~BeepGroup();
    BeepGroup(const BeepGroup &) = delete;
    BeepGroup &operator=(const BeepGroup &) = delete;

    // True when a beep was held back for the innermost open group.
    static bool Holding();
    static void Hold();

private:
    static int depth_;
    static bool pending_;
};

namespace modGUI {
// The system beep, counted so that it can be observed; inside a group it
// waits for the group's end.
void Beep();
int BeepCount();
}
