#include "shell/panes/BeepGroup.h"

#include "shell/panes/modGUI.h"

int BeepGroup::depth_ = 0;
bool BeepGroup::pending_ = false;

BeepGroup::BeepGroup() { ++depth_; }

BeepGroup::~BeepGroup()
{
    if (--depth_ == 0 && pending_) {
        pending_ = false;
        modGUI::Beep();
    }
}

bool BeepGroup::Holding() { return depth_ > 0; }

void BeepGroup::Hold() { pending_ = true; }
