#pragma once

#include <QList>
#include <QString>

// Every message box and question of the program goes through this one
// service: the program shows real message boxes, tests answer from a script.
// Buttons, icons and answers keep the message box's own codes.
class Prompt {
public:
    enum Buttons { OkOnly = 0, OkCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
    enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
    // Which button is the default: the first, second or third.
    enum DefaultButton { DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512 };

    virtual ~Prompt() = default;

    virtual int MsgBox(const QString &text, Buttons buttons, Icon icon, const QString &caption,
                       DefaultButton defaultButton = DefaultButton1) = 0;

    // A question with buttons of its own, laid out left to right, each
    // giving its own answer.
    struct Choice {
        struct Button {
            QString caption;
            int answer;
        };
        QString text;
        QString caption;
        Icon icon = Question;
        QList<Button> buttons;
        // The button Enter presses while no other has the focus.
        int defaultButton = 0;
        // The button that has the focus when the question opens.
        int focusButton = 0;
        // The button Esc presses; -1 when Esc does nothing.
        int escapeButton = -1;
        // The answer when the question is closed without a button.
        int closedAnswer = 0;
        // The settings section that keeps where the question was last left
        // ("Left" and "Top", and "Width" and "Height" read only); empty for a
        // question shown in the middle of the screen.
        QString placement;
    };
    // The answer of the button pressed. The default gives closedAnswer
    // without asking anyone, as a service that cannot ask must.
    virtual int Choose(const Choice &choice);

    // The service in use; the program installs its own at start-up.
    static Prompt &Current();
    static void Install(Prompt *prompt);
};
