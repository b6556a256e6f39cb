#pragma once

#include "core/errors/Prompt.h"

// The program's message boxes: every question and message of the program
// shown as a modal QMessageBox over the active window.
class MessageBoxPrompt final : public Prompt {
public:
    MessageBoxPrompt() = default;
    ~MessageBoxPrompt() override;
    MessageBoxPrompt(const MessageBoxPrompt &) = delete;
    MessageBoxPrompt &operator=(const MessageBoxPrompt &) = delete;

    int MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
               DefaultButton defaultButton = DefaultButton1) override;
    int Choose(const Choice &choice) override;
};
