/*
 * Pairs a key with a pointer that clears itself when the control is destroyed.
 */
#include "shell/panes/CCtrl.h"

CCtrl::CCtrl(QString key, QWidget *control) : Key(std::move(key)), control_(control) {}
