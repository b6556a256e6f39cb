/*
 * Sets a form's wait cursor and unsets it if the form still exists.
 */
#include "gui/clsFormMouseSleeper.h"

void clsFormMouseSleeper::setForm(QWidget *form)
{
    form_ = form;
    if (form_)
        form_->setCursor(Qt::WaitCursor);
}

clsFormMouseSleeper::~clsFormMouseSleeper()
{
    if (form_)
        form_->unsetCursor();
}
