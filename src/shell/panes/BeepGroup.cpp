/*
 * Merges the beeps asked for while groups are open into one, through a shared depth count and
 * pending flag.
 */
#include "shell/panes/BeepGroup.h"

#include <QApplication>

namespace {
int beeps = 0;
}

int BeepGroup::depth_ = 0;
bool BeepGroup::pending_ = false;

BeepGroup::BeepGroup() { ++depth_; }

BeepGroup::~BeepGroup()
{
    if (--depth_ == 0 && pending_) {
        // Depth is already 0 here, so Beep sounds instead of being held again.
        pending_ = false;
        modGUI::Beep();
    }
}

bool BeepGroup::Holding() { return depth_ > 0; }

void BeepGroup::Hold() { pending_ = true; }

namespace modGUI {

void Beep()
{
    if (BeepGroup::Holding()) {
        BeepGroup::Hold();
        return;
    }
    ++beeps;
    QApplication::beep();
}

int BeepCount() { return beeps; }

}
